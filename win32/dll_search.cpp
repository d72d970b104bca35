#include "win32/dll_search.h"

#include "win32/windows_api.h"

namespace win32 {

void restrictDllSearch() noexcept {
    // Imported, not looked up: the release check reads the import to see that a program
    // restricts its search (Windows 7 has the call with its 2011 loader update).
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // For anything that still asks for the classic search order.
    SetDllDirectoryW(L"");
}

}  // namespace win32
