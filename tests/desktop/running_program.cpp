#include "desktop/running_program.h"

#include "desktop/retry_log.h"
#include "win32/utf16.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace desktoptest {

RunningProgram::RunningProgram(const std::wstring& executable, const std::wstring& workingFolder) {
    job_ = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job_ != nullptr) {
        SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }

    std::wstring commandLine = L"\"" + executable + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED, nullptr, workingFolder.c_str(), &startup, &info)) {
        const DWORD error = GetLastError();
        if (job_ != nullptr) CloseHandle(job_);
        throw StartFailed(error);
    }
    if (job_ != nullptr) AssignProcessToJobObject(job_, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
}

RunningProgram::~RunningProgram() {
    if (!hasExited()) {
        TerminateProcess(process_, 99);
        // TerminateProcess only begins the end; the wait gives the process up to five seconds to
        // be gone before the test goes on, for instance to delete its folder.
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
    if (job_ != nullptr) CloseHandle(job_);
}

bool RunningProgram::hasExited() const {
    return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
}

bool RunningProgram::waitForExit(std::chrono::milliseconds timeout) const {
    return WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

std::string RunningProgram::state() const {
    if (!hasExited()) return "it still runs";
    char code[16];
    std::snprintf(code, sizeof code, "0x%lx", static_cast<unsigned long>(exitCode()));
    return std::string("it ended with code ") + code;
}

// A program that still runs gives STILL_ACTIVE (259) here, so state and startRefused ask hasExited
// first.
DWORD RunningProgram::exitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

namespace {

// The loader ends a process with STATUS_DLL_INIT_FAILED when one of its DLLs fails to
// initialise, before any of the program's own code runs; the programs under test link their
// own code statically, so that DLL is Wine's. Only such a start is Wine's refusal: an abort,
// a crash or any other end before the window is the program's own.
constexpr DWORD kDllInitFailed = 0xC0000142;

bool startRefused(const RunningProgram& program) {
    return program.hasExited() && program.exitCode() == kDllInitFailed;
}

struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    const std::wstring* caption;
    bool visibleOnly;
    HWND found = nullptr;
};

// Returning TRUE goes on to the next window and FALSE stops the enumeration, so the first match
// wins. Class and caption must match whole, not in part.
BOOL CALLBACK matchWindow(HWND hwnd, LPARAM parameter) noexcept {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    if (processId != search->processId) return TRUE;
    if (search->visibleOnly && !IsWindowVisible(hwnd)) return TRUE;
    wchar_t className[64]{};
    GetClassNameW(hwnd, className, 64);
    if (std::wstring_view(className) != search->className) return TRUE;
    if (!search->caption->empty()) {
        wchar_t caption[256]{};
        // For another process's window this reads the stored caption without sending it a message,
        // so a program that hangs cannot block the search.
        GetWindowTextW(hwnd, caption, 256);
        if (*search->caption != caption) return TRUE;
    }
    search->found = hwnd;
    return FALSE;
}

}  // namespace

HWND RunningProgram::findWindow(const wchar_t* className, const std::wstring& caption,
                                bool visibleOnly) const {
    WindowSearch search{processId_, className, &caption, visibleOnly};
    EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND RunningProgram::waitForWindow(const wchar_t* className, const std::wstring& caption,
                                   std::chrono::milliseconds timeout, WindowReady ready) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    HWND found = nullptr;
    // Looked for closely when the moment it becomes visible counts.
    const std::chrono::milliseconds every(ready == WindowReady::visible ? 1 : 20);
    waitUntil([&] { return (found = findWindow(className, caption)) != nullptr || hasExited(); },
              timeout, every);
    if (found == nullptr || ready == WindowReady::visible) return found;
    // A window is visible before the call that shows it returns: Wine activates it (makes it
    // the foreground window) after that. A test that covers it or clicks at it meanwhile has
    // the late activation undo what it did. A message sent to the window is answered only
    // once the program is back in its message loop, its show done.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(found, WM_NULL, 0, 0, SMTO_BLOCK,
                        static_cast<UINT>(std::max<long long>(left.count(), 1000)), &answer);
    return found;
}

HWND startForWindow(std::optional<RunningProgram>& program, const std::wstring& executable,
                    const std::wstring& workingFolder, const wchar_t* className,
                    const std::wstring& caption, std::chrono::milliseconds timeout,
                    WindowReady ready) {
    for (int attempt = 1;; ++attempt) {
        try {
            program.emplace(executable, workingFolder);
        } catch (const StartFailed& failed) {
            // Wine's process set-up failed before any of the program's code ran; any other
            // error is the test's.
            if (failed.error() != ERROR_INTERNAL_ERROR) throw;
            noteRetry("startForWindow: Wine refused to start " + win32::toUtf8(executable) +
                      " (CreateProcessW error ERROR_INTERNAL_ERROR); start " +
                      std::to_string(attempt) + " of 3" +
                      (attempt < 3 ? ", trying again" : ", giving up"));
            if (attempt == 3) throw;
            continue;
        }
        const HWND window = program->waitForWindow(className, caption, timeout, ready);
        if (window != nullptr || !startRefused(*program)) return window;
        noteRetry("startForWindow: the loader refused to start " + win32::toUtf8(executable) +
                  " (" + program->state() + ", a DLL failed to initialise); start " +
                  std::to_string(attempt) + " of 3" +
                  (attempt < 3 ? ", trying again" : ", giving up"));
        if (attempt == 3) return window;
    }
}

}  // namespace desktoptest
