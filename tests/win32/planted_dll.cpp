// A DLL of the test's own, planted beside a program and in its current folder. When a
// process loads it, it leaves a mark: the line "<its own path>" appended to the file that
// QB_PLANTED_MARK names (inherited from the test), so the test sees that foreign code ran.

#include "win32/windows_api.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t markPath[MAX_PATH]{};
    const DWORD length = GetEnvironmentVariableW(L"QB_PLANTED_MARK", markPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return TRUE;
    wchar_t ownPath[MAX_PATH + 1]{};
    DWORD ownLength = GetModuleFileNameW(self, ownPath, MAX_PATH);
    ownPath[ownLength++] = L'\n';
    HANDLE mark = CreateFileW(markPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(mark, ownPath, ownLength * sizeof(wchar_t), &written, nullptr);
        CloseHandle(mark);
    }
    return TRUE;
}
