// POSIX: the clock that names the history's files.
#include <chrono>
#include <cstdio>

#include "qbank/platform/utc_clock.h"

namespace qbank {

std::string historyTimeNow() {
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    // Rounds down rather than toward zero, so now - day stays between 00:00:00 and 23:59:59.
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char text[32];
    // Zero-padded fields of fixed width make texts sort in time order: 07:15:02 becomes T071502Z,
    // so it comes before T101502Z.
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace qbank
