#pragma once
// Helpers of the launcher's tests: the probe program and what it recorded, a private temp
// folder, scoped environment variables and working directory, the end messages in a form's
// queue, the process's open handles, and a fixture with a form that carries a launcher.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/form.h"
#include "thanks/launcher_system.h"
#include "thanks/sfexec.h"
#include "win32/windows_api.h"

namespace thanks::test {

// What the probe wrote about how it was started.
struct ProbeRecord {
    std::wstring commandLine;
    std::wstring currentDirectory;
    std::wstring modulePath;
    DWORD processId = 0;
    DWORD startupFlags = 0;
    DWORD showWindow = 0;
};

std::optional<ProbeRecord> readProbeRecord(const std::filesystem::path& file);
// Waits up to `timeout` for a probe that runs on its own to write its record.
std::optional<ProbeRecord> awaitProbeRecord(const std::filesystem::path& file,
                                            std::chrono::milliseconds timeout);

// The folder of the running test program, and the probe in it under the installer's name.
std::filesystem::path testProgramFolder();
std::filesystem::path probeProgram();

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Sets (or, with no value, removes) an environment variable and puts it back at the end.
class ScopedEnvironmentVariable {
  public:
    ScopedEnvironmentVariable(std::wstring name, const std::optional<std::wstring>& value);
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
    ~ScopedEnvironmentVariable();
    void set(const std::optional<std::wstring>& value);

  private:
    std::wstring name_;
    std::optional<std::wstring> previous_;
};

class ScopedCurrentDirectory {
  public:
    explicit ScopedCurrentDirectory(const std::filesystem::path& folder);
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;
    ~ScopedCurrentDirectory();

  private:
    std::filesystem::path previous_;
};

// The launcher's system table, replaced in part by a test and restored at the end.
class ScopedLauncherSystem {
  public:
    ScopedLauncherSystem() : saved_(launcherSystem()) {}
    ScopedLauncherSystem(const ScopedLauncherSystem&) = delete;
    ScopedLauncherSystem& operator=(const ScopedLauncherSystem&) = delete;
    ~ScopedLauncherSystem() { launcherSystem() = saved_; }

  private:
    LauncherSystem saved_;
};

// Takes every WM_APPEXECDONE waiting in the window's queue, oldest first.
std::vector<MSG> takeEndMessages(HWND window);

// The handles this process has open, by the system's own count when it keeps one, otherwise
// from the system's list of open handles (Wine's GetProcessHandleCount reports 0).
std::size_t openHandleCount();

// A form with a launcher, the probe's record file in a private folder, and the probe's
// settings in the environment that the started program inherits.
class LauncherTest : public ::testing::Test {
  protected:
    LauncherTest();

    std::filesystem::path recordPath() const { return folder_.path() / L"record.txt"; }
    // The probe's record of the last start, removed so that the next start writes anew.
    std::optional<ProbeRecord> takeRecord();
    void setProbeExitCode(std::int64_t code) { exitVariable_.set(std::to_wstring(code)); }
    // Runs the probe with Wait true until it has ended with `code`, and drops its message.
    void runProbeEndingWith(std::int64_t code);
    std::vector<MSG> endMessages() { return takeEndMessages(form_.Handle()); }

    TempFolder folder_;
    ScopedEnvironmentVariable recordVariable_;
    ScopedEnvironmentVariable exitVariable_;
    ScopedEnvironmentVariable holdVariable_;
    gui::TForm form_{nullptr};
    TsfAppExec* launcher_ = nullptr;
};

}  // namespace thanks::test
