// Windows: the history folder's making, and the clock that names its files.
#include "win32/windows_api.h"

#include <cstdio>

#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "qbank/levels/level_history.h"
#include "win32/utf16.h"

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

int makeHistoryFolder(const std::string& path) {
    const std::optional<std::wstring> wide = win32::toWideExact(path);
    if (!wide) {
        return bank::io_code::kInvalidName;
    }
    // A new folder's entry is written through, as the replace's moves are.
    if (::CreateDirectoryW(wide->c_str(), nullptr)) {
        return 0;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS && bank::fileCalls().isFolder(path)) {
        return 0;
    }
    // A file or a link in the folder's place: the history is not where it must be.
    return error == ERROR_ALREADY_EXISTS ? kHistoryNotAFolder : static_cast<int>(error);
}

}  // namespace qbank
