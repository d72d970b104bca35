#pragma once
// The system operations through which the launcher starts and waits for a program and
// complains about a misplaced launcher, gathered in one table so that a test can watch a
// call's arguments or make one fail (a wait that fails cannot be produced otherwise).

#include <functional>
#include <string_view>

#include "win32/windows_api.h"

namespace thanks {

struct LauncherSystem {
    std::function<BOOL(LPCWSTR applicationName, LPWSTR commandLine,
                       LPSECURITY_ATTRIBUTES processAttributes,
                       LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                       DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                       LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation)>
        createProcess;
    // Waits for the started program as WaitForSingleObject does, answering meanwhile the
    // messages that other threads send to this thread's windows.
    std::function<DWORD(HANDLE handle, DWORD milliseconds)> waitForProcess;
    // The application's message box: text, caption (UTF-8) and MB_ flags.
    std::function<int(std::string_view text, std::string_view caption, unsigned flags)> messageBox;
};

// The real operations.
LauncherSystem realLauncherSystem();
// The table the launcher calls through; it starts as realLauncherSystem().
LauncherSystem& launcherSystem();

}  // namespace thanks
