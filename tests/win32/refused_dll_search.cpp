// A console program whose restriction of the DLL search is refused (a stand-in for
// SetDefaultDllDirectories that fails with access denied): it must stop with its message,
// never reach the line after the restriction.

#include <cstdio>

#include "win32/dll_search.h"
#include "win32/windows_api.h"

namespace {

int __stdcall refuse(unsigned long) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

}  // namespace

int main() {
    win32::restrictDllSearch(&refuse);
    std::printf("went on without the restriction\n");
    return 0;
}
