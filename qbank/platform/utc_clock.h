#pragma once
// The time of day in UTC, as the history names its files. One file per platform:
// utc_clock_posix.cpp, utc_clock_windows.cpp.

#include <string>

namespace qbank {

// "20261214T071502Z" for now.
std::string historyTimeNow();

}  // namespace qbank
