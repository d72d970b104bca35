#pragma once
// A Windows program started by a test in a working folder of the test's choosing. It is
// killed when the object goes, whatever the test's outcome; a job object kills it even if
// the test program itself dies.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "desktop/wait_until.h"
#include "win32/windows_api.h"

namespace desktoptest {

// When a window counts as there: once the program has answered a message sent to it (its
// show, activation included, is done), or as soon as it is visible, before the call that shows
// it has returned (what a quick user can already see and click).
enum class WindowReady { shown, visible };

// CreateProcessW refused to start the program; error() is its GetLastError.
class StartFailed : public std::runtime_error {
  public:
    explicit StartFailed(DWORD error)
        : std::runtime_error("cannot start the program, error " + std::to_string(error)),
          error_(error) {}
    DWORD error() const { return error_; }

  private:
    DWORD error_;
};

class RunningProgram {
  public:
    // Throws StartFailed when CreateProcessW fails.
    RunningProgram(const std::wstring& executable, const std::wstring& workingFolder);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    DWORD processId() const { return processId_; }
    bool hasExited() const;
    // Waits for the program to end by itself; false on time-out.
    bool waitForExit(std::chrono::milliseconds timeout) const;
    DWORD exitCode() const;
    // For a test's message: "it still runs" or "it ended with code 0x…".
    std::string state() const;

    // The program's visible top-level window of that class (and caption when not empty), once
    // it is ready; null when there is none within the time-out.
    HWND waitForWindow(const wchar_t* className, const std::wstring& caption,
                       std::chrono::milliseconds timeout,
                       WindowReady ready = WindowReady::shown) const;
    // The same without waiting; hidden windows too when visibleOnly is false.
    HWND findWindow(const wchar_t* className, const std::wstring& caption,
                    bool visibleOnly = true) const;

  private:
    HANDLE job_ = nullptr;
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

// Starts the program into `program` and waits for its visible window of that class and
// caption. A start that Wine's loader refused (the process ended with STATUS_DLL_INIT_FAILED
// before the window came), or that CreateProcessW refused with ERROR_INTERNAL_ERROR (Wine's
// answer when the new process dies in its own set-up, as when Wine cannot map its shared
// user data on a busy machine), is tried again, up to three times, each retry said
// (retry_log.h).
// Any other end before the window, an abort or a crash, is the program's own: it is not
// started again, and like a program that runs without showing the window it gets no window
// (null), as with waitForWindow; program->state() tells how it ended.
HWND startForWindow(std::optional<RunningProgram>& program, const std::wstring& executable,
                    const std::wstring& workingFolder, const wchar_t* className,
                    const std::wstring& caption, std::chrono::milliseconds timeout,
                    WindowReady ready = WindowReady::shown);

using desktoptest::waitUntil;

}  // namespace desktoptest
