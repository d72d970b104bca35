// Windows: the clock that names the history's files.
#include "win32/windows_api.h"

#include <cstdio>

#include "qbank/platform/utc_clock.h"

namespace qbank {

// The clock from the system itself: the C++ library's clock would bring in the POSIX thread
// library's timer calls, which the programs do without.
std::string historyTimeNow() {
    SYSTEMTIME now{};
    ::GetSystemTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%04u%02u%02uT%02u%02u%02uZ", unsigned{now.wYear},
                  unsigned{now.wMonth}, unsigned{now.wDay}, unsigned{now.wHour},
                  unsigned{now.wMinute}, unsigned{now.wSecond});
    return text;
}

}  // namespace qbank
