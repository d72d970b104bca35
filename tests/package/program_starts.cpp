// Starts a program of the release under Wine and reports whether it came up: a window
// program must show a visible window within 30 s; a program given arguments must end
// with exit code 0. GUI subsystem, so that it sees the desktop's windows.
//   program_starts.exe <unix path of the program> [arguments...]

#include <chrono>
#include <cstdio>
#include <string>

#include "desktop/unix_side.h"
#include "desktop/window_probe.h"
#include "win32/utf16.h"
#include "win32/windows_api.h"
// After <windows.h>: CommandLineToArgvW.
#include <shellapi.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2) {
        std::printf("usage: program_starts <program> [arguments...]\n");
        return 2;
    }
    const std::wstring program = desktoptest::windowsPath(win32::toUtf8(arguments[1]));
    std::wstring commandLine = L"\"" + program + L"\"";
    for (int i = 2; i < count; ++i) commandLine += std::wstring(L" ") + arguments[i];
    const bool windowProgram = count == 2;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info)) {
        std::printf("cannot start: error %lu\n", GetLastError());
        return 1;
    }
    int status = 1;
    if (windowProgram) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool shown = false;
        while (!shown && std::chrono::steady_clock::now() < end &&
               WaitForSingleObject(info.hProcess, 20) == WAIT_TIMEOUT) {
            shown = desktoptest::hasVisibleWindow(info.dwProcessId);
        }
        std::printf(shown ? "window shown\n" : "no window shown\n");
        status = shown ? 0 : 1;
        TerminateProcess(info.hProcess, 0);
        WaitForSingleObject(info.hProcess, 5000);
    } else {
        DWORD code = 1;
        if (WaitForSingleObject(info.hProcess, 30000) == WAIT_OBJECT_0) {
            GetExitCodeProcess(info.hProcess, &code);
        }
        std::printf("exit code %lu\n", code);
        status = code == 0 ? 0 : 1;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return status;
}
