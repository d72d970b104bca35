// POSIX: the read-only bank file on a file descriptor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "qbank/read_only_file.h"
#include "bank/errno_codes.h"

namespace qbank {
namespace {

// Maps errno to the Windows-style numbering. It must run straight after the failed call, since a
// later call may overwrite errno.
int lastError() { return bank::ioCodeFromErrno(errno); }

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
    // Descriptor 0 is valid, so only a negative value means that nothing was opened.
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
    }
}

int ReadOnlyFile::open(const std::filesystem::path& path) {
    // Non-blocking, so that a named pipe in a bank's place cannot stall the inspection.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return lastError();
    }
    // Stored before the checks below, so that the destructor closes the descriptor when they
    // return an error.
    handle_ = fd;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return lastError();
    }
    // POSIX lets a folder be opened for reading, so it has to be turned away here.
    if (S_ISDIR(status.st_mode)) {
        return bank::ioCodeFromErrno(EISDIR);
    }
    return 0;
}

int ReadOnlyFile::size(std::uint64_t& bytes) {
    struct stat status {};
    if (::fstat(static_cast<int>(handle_), &status) != 0) {
        return lastError();
    }
    bytes = static_cast<std::uint64_t>(status.st_size);
    return 0;
}

int ReadOnlyFile::read(void* buffer, std::size_t count, std::size_t& done) {
    done = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
        const ssize_t got = ::read(static_cast<int>(handle_), bytes + done, count - done);
        if (got < 0) {
            // A signal arrived before any data; done is unchanged, so the same read is repeated.
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

}  // namespace qbank
