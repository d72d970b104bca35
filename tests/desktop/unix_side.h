#pragma once
// The Unix side of the Wine session that the tests run in: path conversion both ways and
// shell commands (xdotool, ImageMagick, chmod), run to their end or armed to run at a moment.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace desktoptest {

std::string unixPath(const std::wstring& windowsPath);
std::wstring windowsPath(const std::string& unixPath);

// The text in single quotes for /bin/sh.
std::string shellQuoted(std::string_view text);

// Runs script with /bin/sh and waits for it; returns its exit status. Throws
// std::runtime_error when it cannot be started or does not end within the time-out.
int runShell(const std::string& script,
             std::chrono::milliseconds timeout = std::chrono::seconds(20));

// A shell command started now that runs only when fired: input that must reach the X server
// within a few milliseconds of a moment the test sees, with no process start in between.
// One that was never fired ends without running when the object goes.
class ArmedShell {
  public:
    explicit ArmedShell(const std::string& command);
    ~ArmedShell();
    ArmedShell(const ArmedShell&) = delete;
    ArmedShell& operator=(const ArmedShell&) = delete;

    // Runs the command with these arguments (words for the shell, no quotes) after it and
    // waits for its end; returns its exit status. Throws when it does not end in time.
    int fire(const std::string& arguments,
             std::chrono::milliseconds timeout = std::chrono::seconds(20));

  private:
    std::string command_;
    std::filesystem::path status_;
    std::filesystem::path go_;
    bool fired_ = false;
};

}  // namespace desktoptest
