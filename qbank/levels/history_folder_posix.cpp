// POSIX: the history folder's making, and the clock that names its files.
#include <chrono>
#include <cstdio>

#include <sys/stat.h>

#include <cerrno>

#include "bank/errno_codes.h"
#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "qbank/levels/level_history.h"

namespace qbank {

std::string historyTimeNow() {
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

int makeHistoryFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) {
        // The new entry is durable before anything is kept in it.
        const int code = bank::fileCalls().syncFolder(path);
        return code == bank::io_code::kInvalidParameter || code == bank::io_code::kNotSupported
                   ? 0
                   : code;
    }
    const int error = errno;
    if (error == EEXIST && bank::fileCalls().isFolder(path)) {
        return 0;
    }
    // A file or a link in the folder's place: the history is not where it must be.
    return error == EEXIST ? kHistoryNotAFolder : bank::ioCodeFromErrno(error);
}

}  // namespace qbank
