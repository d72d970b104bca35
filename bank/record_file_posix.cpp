// POSIX: the record file layer's calls on file descriptors; names are used as the bytes they are.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "bank/bank_path.h"
#include "bank/errno_codes.h"
#include "bank/file_calls.h"

namespace bank {
namespace {

// Has to run straight after the failing call, because any later library call may change errno.
int lastError() {
    return ioCodeFromErrno(errno);
}

int descriptor(FileHandle handle) {
    return static_cast<int>(handle);
}

int openFile(const std::string& name, int flags, FileHandle& handle) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | flags, 0666);
    if (fd < 0) {
        return lastError();
    }
    handle = fd;
    return 0;
}

// A descriptor closed at the end of its scope.
class ScopedDescriptor {
  public:
    explicit ScopedDescriptor(int fd) : fd_(fd) {}
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    ~ScopedDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// Gives the new file the old one's owner and permission bits, as a file rewritten in place
// keeps them. A file that is not one plain regular file (a symbolic link, or one with further
// hard links) is not replaced at all: replacing it would cut the link. `levelThere` tells
// whether there is an old file at all (a level made by an import has none).
int takeOverIdentity(const std::string& replacement, const std::string& replaced,
                     bool& levelThere) {
    struct stat old {};
    levelThere = false;
    if (::lstat(replaced.c_str(), &old) != 0) {
        // No file yet: the new one keeps its own.
        return errno == ENOENT ? 0 : lastError();
    }
    levelThere = true;
    if (!S_ISREG(old.st_mode) || old.st_nlink != 1) {
        return kReplaceNotApplicable;
    }
    struct stat fresh {};
    if (::lstat(replacement.c_str(), &fresh) != 0) {
        return lastError();
    }
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
        ::lchown(replacement.c_str(), old.st_uid, old.st_gid) != 0) {
        return kReplaceNotApplicable;
    }
    if (::chmod(replacement.c_str(), old.st_mode & 07777) != 0) {
        return kReplaceNotApplicable;
    }
    return 0;
}

int moveNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return lastError();
    }
    // A file system without RENAME_NOREPLACE: a link fails on a taken name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return lastError();
    }
    return ::unlink(from.c_str()) == 0 ? 0 : lastError();
}

// The open descriptor keeps the writer's lock on the file until it has the level's name.
int replaceFile(FileHandle handle, const std::string& replacement, const std::string& replaced) {
    const ScopedDescriptor writer(descriptor(handle));
    bool levelThere = false;
    if (const int code = takeOverIdentity(replacement, replaced, levelThere); code != 0) {
        return code;
    }
    if (!levelThere) {
        // A file that appears at the free name meanwhile is never overwritten.
        return moveNoReplace(replacement, replaced);
    }
    if (::rename(replacement.c_str(), replaced.c_str()) != 0) {
        return lastError();
    }
    // The content was flushed before; closing after the rename only lets the lock go.
    return 0;
}

// A write lock over the whole file, owned by the open file description.
struct flock wholeFileLock() {
    // The zeroing matters beyond the fields set below: the F_OFD_ commands require l_pid to be 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // Length 0 means up to the end of the file, however far it grows.
    lock.l_len = 0;
    return lock;
}

int createLocked(const std::string& name, FileHandle& handle) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        return lastError();
    }
    struct flock lock = wholeFileLock();
    // Without locks on this file system the file stays unlocked; heldByWriter then cannot
    // tell and takes it as held.
    (void)::fcntl(fd, F_OFD_SETLK, &lock);
    handle = fd;
    return 0;
}

int heldByWriter(const std::string& name, bool& held) {
    held = true;
    const ScopedDescriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        return errno == ENOENT ? lastError() : 0;
    }
    struct flock lock = wholeFileLock();
    if (::fcntl(file.get(), F_OFD_GETLK, &lock) != 0) {
        return 0;  // cannot be asked: held
    }
    held = lock.l_type != F_UNLCK;
    return 0;
}

// A rename is durable only once the folder itself is.
int syncFolder(const std::string& name) {
    const std::string folder = folderOfPath(name);
    const ScopedDescriptor entries(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (entries.get() < 0) {
        return lastError();
    }
    return ::fsync(entries.get()) == 0 ? 0 : lastError();
}

// Appends to names without clearing it; if reading fails midway, the entries found so far stay
// there beside the returned code.
int listFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* const entries = ::opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr) {
        return lastError();
    }
    // readdir returns null both at the end and on failure, and only errno tells the two apart, so
    // it is cleared before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
        errno = 0;
    }
    // Taken before closedir, which may itself change errno.
    const int code = errno != 0 ? lastError() : 0;
    ::closedir(entries);
    return code;
}

bool isFolder(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

FileCalls makePlatformCalls() {
    FileCalls calls;
    calls.openExisting = [](const std::string& name, FileHandle& handle) {
        return openFile(name, 0, handle);
    };
    calls.createAlways = [](const std::string& name, FileHandle& handle) {
        return openFile(name, O_CREAT | O_TRUNC, handle);
    };
    calls.createNew = createLocked;
    calls.openReadOnly = [](const std::string& name, FileHandle& handle) {
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            return lastError();
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
            const int code = S_ISDIR(status.st_mode) ? ioCodeFromErrno(EISDIR) : lastError();
            ::close(fd);
            return code;
        }
        handle = fd;
        return 0;
    };
    calls.size = [](FileHandle handle, std::uint64_t& size) {
        struct stat status {};
        if (::fstat(descriptor(handle), &status) != 0) {
            return lastError();
        }
        size = static_cast<std::uint64_t>(status.st_size);
        return 0;
    };
    calls.identity = [](FileHandle handle, FileIdentity& identity) {
        struct stat status {};
        if (::fstat(descriptor(handle), &status) != 0) {
            return lastError();
        }
        identity = {static_cast<std::uint64_t>(status.st_dev),
                    static_cast<std::uint64_t>(status.st_ino)};
        return 0;
    };
    calls.modified = [](FileHandle handle, std::uint64_t& time) {
        struct stat status {};
        if (::fstat(descriptor(handle), &status) != 0) {
            return lastError();
        }
        time = static_cast<std::uint64_t>(status.st_mtim.tv_sec) * 1000000000u +
               static_cast<std::uint64_t>(status.st_mtim.tv_nsec);
        return 0;
    };
    calls.read = [](FileHandle handle, void* buffer, std::size_t count, std::size_t& done) {
        const ssize_t got = ::read(descriptor(handle), buffer, count);
        if (got < 0) {
            return lastError();
        }
        done = static_cast<std::size_t>(got);
        return 0;
    };
    calls.write = [](FileHandle handle, const void* buffer, std::size_t count, std::size_t& done) {
        const ssize_t put = ::write(descriptor(handle), buffer, count);
        if (put < 0) {
            return lastError();
        }
        done = static_cast<std::size_t>(put);
        return 0;
    };
    calls.flush = [](FileHandle handle) {
        return ::fsync(descriptor(handle)) == 0 ? 0 : lastError();
    };
    calls.close = [](FileHandle handle) {
        // Linux releases the descriptor even when close reports an error.
        return ::close(descriptor(handle)) == 0 ? 0 : lastError();
    };
    calls.replace = replaceFile;
    calls.syncFolder = syncFolder;
    calls.remove = [](const std::string& name) {
        return ::unlink(name.c_str()) == 0 ? 0 : lastError();
    };
    calls.listFolder = listFolder;
    calls.isFolder = isFolder;
    calls.moveNoReplace = moveNoReplace;
    calls.heldByWriter = heldByWriter;
    calls.pause = [](unsigned milliseconds) {
        timespec wait{static_cast<time_t>(milliseconds / 1000),
                      static_cast<long>(milliseconds % 1000) * 1000000L};
        while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    };
    return calls;
}

}  // namespace

const FileCalls& platformFileCalls() {
    static const FileCalls calls = makePlatformCalls();
    return calls;
}

std::uint32_t currentProcessId() {
    return static_cast<std::uint32_t>(::getpid());
}

// This platform's path rule (bank_path.h).
std::string pathInFolder(std::string_view folder, std::string_view name) {
    return joinPosixPath(folder, name);
}

FolderAndName splitPath(std::string_view path) {
    return splitPosixPath(path);
}

}  // namespace bank
