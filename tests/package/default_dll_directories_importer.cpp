// A program the release check must refuse although it restricts its DLL search: it imports
// SetDefaultDllDirectories, so a Windows 7 without its 2011 loader update refuses to start
// it before it can say anything.

#include "win32/dll_search.h"
#include "win32/windows_api.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win32::restrictDllSearch(&SetDefaultDllDirectories);
    return 0;
}
