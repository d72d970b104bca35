// POSIX: open(2) without O_NONBLOCK, so that a pipe is waited for; read(2) until it gives 0.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "bank/errno_codes.h"
#include "qbank/platform/input_file.h"

namespace qbank {

int InputFile::open(const std::string& utf8Path) {
    if (utf8Path == kStandardStream) {
        // owned_ stays false, so the destructor leaves standard input open.
        handle_ = STDIN_FILENO;
        return 0;
    }
    const int fd = ::open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return bank::ioCodeFromErrno(errno);
    }
    struct stat status {};
    // Opening a directory for reading succeeds on POSIX, so it is refused here instead of at the
    // first read. The descriptor is closed on the spot, as owned_ isn't set yet and the destructor
    // would leave it.
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        return bank::ioCodeFromErrno(EISDIR);
    }
    handle_ = fd;
    owned_ = true;
    return 0;
}

int InputFile::read(void* buffer, std::size_t count, std::size_t& done) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, count);
        if (got >= 0) {
            done = static_cast<std::size_t>(got);
            return 0;
        }
        // A read that a signal interrupted is tried again; any other error returns with `done`
        // untouched.
        if (errno != EINTR) {
            return bank::ioCodeFromErrno(errno);
        }
    }
}

InputFile::~InputFile() {
    if (owned_) {
        ::close(static_cast<int>(handle_));
    }
}

}  // namespace qbank
