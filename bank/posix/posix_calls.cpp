// POSIX: the system calls of posix_calls.h, on file descriptors; names are used as the bytes
// they are. What the layer makes of them is files/posix_file_calls.cpp.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "bank/posix/errno_codes.h"
#include "bank/posix/posix_calls.h"

namespace bank {
namespace {

// Call this straight after the failed system call, since a later library call may overwrite errno.
// A missing file, for instance, gives ENOENT and so code 2.
int lastError() {
    return ioCodeFromErrno(errno);
}

// For calls that return 0 on success. errno is read only on failure, because a successful call
// does not reset it.
int done(int result) {
    return result == 0 ? 0 : lastError();
}

int descriptor(FileHandle handle) {
    return static_cast<int>(handle);
}

int openFlags(unsigned flags) {
    // Read-only is the absence of kReadWrite, as its value 0 cannot be tested as a bit. Flags 7
    // (kReadWrite, kCreate, kExclusive) thus become O_CLOEXEC, O_RDWR, O_CREAT and O_EXCL.
    int result = O_CLOEXEC | ((flags & posix::kReadWrite) != 0 ? O_RDWR : O_RDONLY);
    result |= (flags & posix::kCreate) != 0 ? O_CREAT : 0;
    result |= (flags & posix::kExclusive) != 0 ? O_EXCL : 0;
    result |= (flags & posix::kTruncate) != 0 ? O_TRUNC : 0;
    result |= (flags & posix::kDirectory) != 0 ? O_DIRECTORY : 0;
    result |= (flags & posix::kNonBlock) != 0 ? O_NONBLOCK : 0;
    return result;
}

posix::FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return posix::FileKind::kRegular;
    }
    if (S_ISDIR(mode)) {
        return posix::FileKind::kDirectory;
    }
    // Only lstat can report a link here, because stat and open follow it to its target. Pipes,
    // sockets and devices fall to kOther.
    return S_ISLNK(mode) ? posix::FileKind::kSymbolicLink : posix::FileKind::kOther;
}

void convert(const struct stat& from, posix::FileStatus& to) {
    // Inode numbers are unique only within one file system, so the device number belongs to the
    // identity.
    to.identity = {static_cast<std::uint64_t>(from.st_dev), static_cast<std::uint64_t>(from.st_ino)};
    to.kind = kindOf(from.st_mode);
    to.size = static_cast<std::uint64_t>(from.st_size);
    to.links = static_cast<std::uint64_t>(from.st_nlink);
    // Widened before multiplying, so the product is formed in 64 bits: 2 s and 5 ns give
    // 2000000005.
    to.modified = static_cast<std::uint64_t>(from.st_mtim.tv_sec) * 1000000000u +
                  static_cast<std::uint64_t>(from.st_mtim.tv_nsec);
    to.owner = from.st_uid;
    to.group = from.st_gid;
    // Drops the file type bits but keeps set-user-ID, set-group-ID and sticky: 0100644 becomes
    // 0644.
    to.permissions = from.st_mode & 07777;
}

// A write lock over the whole file, owned by the open file description.
struct flock wholeFileLock() {
    // Zeroing also sets l_pid to 0, which the F_OFD_ commands require.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // Length 0 means up to the end of the file however far it grows, so bytes written later are
    // covered too.
    lock.l_len = 0;
    return lock;
}

// Appends to `names` without clearing it, in the order the system gives. When reading fails
// part-way, the names found so far stay in it beside the error code.
int listFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* const entries = ::opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr) {
        return lastError();
    }
    // readdir returns null both at the end and on failure; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
        // Cleared again because storing the name may have changed errno.
        errno = 0;
    }
    // Taken before closedir, which may set errno itself.
    const int code = errno != 0 ? lastError() : 0;
    ::closedir(entries);
    return code;
}

posix::PosixCalls makeSystemCalls() {
    posix::PosixCalls calls;
    calls.open = [](const std::string& name, unsigned flags, FileHandle& handle) {
        const int fd = ::open(name.c_str(), openFlags(flags), 0666);
        if (fd < 0) {
            return lastError();
        }
        handle = fd;
        return 0;
    };
    // Linux releases the descriptor even when close reports an error.
    calls.close = [](FileHandle handle) { return done(::close(descriptor(handle))); };
    calls.fstat = [](FileHandle handle, posix::FileStatus& status) {
        struct stat found {};
        if (::fstat(descriptor(handle), &found) != 0) {
            return lastError();
        }
        convert(found, status);
        return 0;
    };
    calls.lstat = [](const std::string& name, posix::FileStatus& status) {
        struct stat found {};
        if (::lstat(name.c_str(), &found) != 0) {
            return lastError();
        }
        convert(found, status);
        return 0;
    };
    calls.stat = [](const std::string& name, posix::FileStatus& status) {
        struct stat found {};
        if (::stat(name.c_str(), &found) != 0) {
            return lastError();
        }
        convert(found, status);
        return 0;
    };
    calls.read = [](FileHandle handle, void* buffer, std::size_t count, std::size_t& got) {
        const ssize_t result = ::read(descriptor(handle), buffer, count);
        if (result < 0) {
            return lastError();
        }
        // A count of 0 means end of file. Fewer bytes than asked is still success, so the caller
        // has to look at `got`; the same goes for `put` in write.
        got = static_cast<std::size_t>(result);
        return 0;
    };
    calls.write = [](FileHandle handle, const void* buffer, std::size_t count, std::size_t& put) {
        const ssize_t result = ::write(descriptor(handle), buffer, count);
        if (result < 0) {
            return lastError();
        }
        put = static_cast<std::size_t>(result);
        return 0;
    };
    calls.fsync = [](FileHandle handle) { return done(::fsync(descriptor(handle))); };
    calls.lockForWriting = [](FileHandle handle) {
        struct flock lock = wholeFileLock();
        // Does not wait: a conflicting lock fails at once, with EAGAIN becoming 33. The descriptor
        // must be open for writing.
        return done(::fcntl(descriptor(handle), F_OFD_SETLK, &lock));
    };
    calls.writeLocked = [](FileHandle handle, bool& locked) {
        struct flock lock = wholeFileLock();
        if (::fcntl(descriptor(handle), F_OFD_GETLK, &lock) != 0) {
            return lastError();
        }
        // The kernel overwrites `lock` with a conflicting lock, or sets only its type to F_UNLCK
        // when there is none. Locks held through this same open file description never conflict.
        locked = lock.l_type != F_UNLCK;
        return 0;
    };
    calls.rename = [](const std::string& from, const std::string& to) {
        return done(::rename(from.c_str(), to.c_str()));
    };
    calls.renameNoReplace = [](const std::string& from, const std::string& to) {
        // AT_FDCWD resolves relative names against the working directory, as rename does. An
        // existing target fails with EEXIST, code 80, instead of being replaced.
        return done(
            ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
    };
    calls.link = [](const std::string& from, const std::string& to) {
        return done(::link(from.c_str(), to.c_str()));
    };
    calls.unlink = [](const std::string& name) { return done(::unlink(name.c_str())); };
    calls.lchown = [](const std::string& name, std::uint32_t owner, std::uint32_t group) {
        return done(::lchown(name.c_str(), owner, group));
    };
    calls.chmod = [](const std::string& name, std::uint32_t permissions) {
        return done(::chmod(name.c_str(), permissions));
    };
    calls.standardInput = [] { return FileHandle{STDIN_FILENO}; };
    calls.mkdir = [](const std::string& name) { return done(::mkdir(name.c_str(), 0777)); };
    calls.listFolder = listFolder;
    calls.sleep = [](unsigned milliseconds) {
        // tv_nsec must stay below one second, hence the split: 1500 ms becomes 1 s and 500000000
        // ns.
        timespec wait{static_cast<time_t>(milliseconds / 1000),
                      static_cast<long>(milliseconds % 1000) * 1000000L};
        // An interrupted nanosleep writes the time left back into `wait`, so the repeat sleeps
        // only the remainder.
        while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    };
    return calls;
}

}  // namespace

namespace posix {

const PosixCalls& systemCalls() {
    // Built once, on first use, and shared by every caller; the returned reference stays valid
    // until the program's static objects are destroyed.
    static const PosixCalls calls = makeSystemCalls();
    return calls;
}

}  // namespace posix

}  // namespace bank
