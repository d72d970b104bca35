// A program the release check must refuse although it restricts its DLL search: it imports
// VERSION.dll, which the loader looks for before the restriction can apply.

#include "win32/dll_search.h"
#include "win32/windows_api.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win32::restrictDllSearch();
    DWORD ignored = 0;
    return GetFileVersionInfoSizeW(L"kernel32.dll", &ignored) == 0 ? 1 : 0;
}
