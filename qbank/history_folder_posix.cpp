// POSIX: the history folder's making.
#include <sys/stat.h>

#include <cerrno>

#include "bank/errno_codes.h"
#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "qbank/level_history.h"

namespace qbank {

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
    // A file in the folder's place takes no history either.
    return error == EEXIST ? bank::io_code::kAccessDenied : bank::ioCodeFromErrno(error);
}

}  // namespace qbank
