// A DLL whose initialisation fails on the first start in a folder holding "refuse-dll": the
// loader then ends the process with STATUS_DLL_INIT_FAILED before the program runs, as when
// Wine refuses a start. It marks the folder with "dll-refused" so that the next start runs.
#include <windows.h>

extern "C" __declspec(dllexport) int firstStartRefusalLoaded() {
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    if (GetFileAttributesW(L"refuse-dll") == INVALID_FILE_ATTRIBUTES) return TRUE;
    const HANDLE marker = CreateFileW(L"dll-refused", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker == INVALID_HANDLE_VALUE) return TRUE;  // refused once already
    CloseHandle(marker);
    return FALSE;
}
