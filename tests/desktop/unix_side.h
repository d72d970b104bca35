#pragma once
// The Unix side of the Wine session that the tests run in: path conversion both ways and
// shell commands (xdotool, ImageMagick, chmod), run to their end.

#include <chrono>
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

}  // namespace desktoptest
