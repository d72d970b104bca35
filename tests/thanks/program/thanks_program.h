#pragma once
// One run of the real thanks.exe, set up as a user would have it: the program in a folder
// of its own, with (or without) the stand-in zandor.exe beside it, started in a different
// working folder (which may hold a planted zandor.exe). Everything is removed and every
// process that the run started is killed when the object goes, whatever the outcome.

#include <chrono>
#include <optional>
#include <string>

#include "desktop/running_program.h"
#include "win32/windows_api.h"

namespace thankstest {

struct ProgramSetup {
    bool installerBesideProgram = true;
    DWORD installerExitCode = 0;
    int installerDelayMs = 0;
    // The installer broadcasts WM_SETTINGCHANGE with SendMessage before it ends.
    bool installerBroadcasts = false;
    bool installerPlantedInWorkingFolder = false;
};

// What the stand-in installer recorded in one folder.
struct InstallerRun {
    std::string commandLine;
    long long startedNs = 0;
    // When its broadcast had been answered by every window.
    std::optional<long long> broadcastNs;
    std::optional<long long> endedNs;
};

class ThanksProgram {
  public:
    explicit ThanksProgram(const ProgramSetup& setup);
    ~ThanksProgram();
    ThanksProgram(const ThanksProgram&) = delete;
    ThanksProgram& operator=(const ThanksProgram&) = delete;

    // A folder for the test's own files (screenshots, the browser recorder).
    const std::wstring& scratchFolder() const { return scratch_; }

    // Starts thanks.exe and waits for its offer window; null when none comes.
    HWND start(desktoptest::WindowReady ready = desktoptest::WindowReady::shown);
    HWND window() const { return window_; }
    // The flat button with that caption.
    HWND button(const std::wstring& caption) const;
    // The program's hidden application window, found by its class.
    HWND applicationWindow() const;

    DWORD processId() const { return program_->processId(); }
    bool hasExited() const { return program_->hasExited(); }
    bool waitForExit(std::chrono::milliseconds timeout) const {
        return program_->waitForExit(timeout);
    }
    DWORD exitCode() const { return program_->exitCode(); }
    std::string state() const { return program_->state(); }
    // Whether the window's thread answers a message within the time.
    bool windowResponds(std::chrono::milliseconds timeout) const;

    std::optional<InstallerRun> installerBesideProgram() const;
    std::optional<InstallerRun> installerInWorkingFolder() const;

  private:
    std::wstring root_;
    std::wstring programFolder_;
    std::wstring workingFolder_;
    std::wstring scratch_;
    // Ending it also ends what the program started (an installer, the shell's browser
    // helper): they share its job.
    std::optional<desktoptest::RunningProgram> program_;
    HWND window_ = nullptr;
};

}  // namespace thankstest
