// A test's stand-in for "chcp CP" followed by a command in cmd: started in a console of its
// own, it sets that console's output code page, then runs the command line that follows in
// the same console, with the standard handles it was given, and ends with its exit status.
//   qbank_console_host CP PROGRAM [ARGUMENTS...]
#include "win32/windows_api.h"

#include <cwchar>
#include <cwctype>
#include <string>

int main() {
    // The command line after this program's name and the code page, as it was given.
    const wchar_t* rest = GetCommandLineW();
    if (*rest == L'"') {
        rest = std::wcschr(rest + 1, L'"');
        rest = rest == nullptr ? L"" : rest + 1;
    } else {
        while (*rest != L'\0' && *rest != L' ') ++rest;
    }
    while (*rest == L' ') ++rest;
    UINT codePage = 0;
    while (std::iswdigit(*rest)) codePage = codePage * 10 + static_cast<UINT>(*rest++ - L'0');
    while (*rest == L' ') ++rest;
    if (codePage == 0 || *rest == L'\0') return 120;
    if (!SetConsoleOutputCP(codePage)) return 121;

    std::wstring commandLine = rest;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return 122;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 123;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
