#pragma once
// POSIX: the system calls that the layer's calls (files/file_calls.h) are made of, one entry per
// system call, in the layer's own types and error codes (errno becomes an io_code through
// ioCodeFromErrno). The logic that builds the layer's calls from them
// (files/posix_file_calls.h) includes no platform header, so that it also runs over a file
// system in memory that can stop dead after any one system call.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bank/base/file_identity.h"

namespace bank::posix {

// open(2)'s flags that the layer uses; O_CLOEXEC always, and mode 0666 for a new file.
enum OpenFlags : unsigned {
    kReadOnly = 0,
    kReadWrite = 1U << 0,
    kCreate = 1U << 1,     // O_CREAT
    kExclusive = 1U << 2,  // O_EXCL
    kTruncate = 1U << 3,   // O_TRUNC
    kDirectory = 1U << 4,  // O_DIRECTORY
    kNonBlock = 1U << 5,   // O_NONBLOCK: a named pipe never stalls an open
};

enum class FileKind { kRegular, kDirectory, kSymbolicLink, kOther };

// What stat(2) tells of a file.
struct FileStatus {
    FileIdentity identity;  // st_dev, st_ino
    FileKind kind = FileKind::kOther;
    std::uint64_t size = 0;
    std::uint64_t links = 0;        // st_nlink
    std::uint64_t modified = 0;     // st_mtim in nanoseconds
    std::uint32_t owner = 0;        // st_uid
    std::uint32_t group = 0;        // st_gid
    std::uint32_t permissions = 0;  // st_mode & 07777
};

// Each returns 0 or the io_code of the errno the system call set.
struct PosixCalls {
    std::function<int(const std::string& name, unsigned flags, FileHandle& handle)> open;
    std::function<int(FileHandle handle)> close;
    std::function<int(FileHandle handle, FileStatus& status)> fstat;
    std::function<int(const std::string& name, FileStatus& status)> lstat;
    std::function<int(const std::string& name, FileStatus& status)> stat;
    std::function<int(FileHandle handle, void* buffer, std::size_t count, std::size_t& done)> read;
    std::function<int(FileHandle handle, const void* buffer, std::size_t count, std::size_t& done)>
        write;
    std::function<int(FileHandle handle)> fsync;
    // fcntl(F_OFD_SETLK) of a write lock over the whole file, owned by the open file description.
    std::function<int(FileHandle handle)> lockForWriting;
    // fcntl(F_OFD_GETLK) of the same: whether another open file description holds one.
    std::function<int(FileHandle handle, bool& locked)> writeLocked;
    std::function<int(const std::string& from, const std::string& to)> rename;
    // renameat2(RENAME_NOREPLACE); io_code::kInvalidParameter or kNotSupported where the file
    // system or kernel lacks it.
    std::function<int(const std::string& from, const std::string& to)> renameNoReplace;
    std::function<int(const std::string& from, const std::string& to)> link;
    std::function<int(const std::string& name)> unlink;
    std::function<int(const std::string& name, std::uint32_t owner, std::uint32_t group)> lchown;
    std::function<int(const std::string& name, std::uint32_t permissions)> chmod;
    // mkdir(2), mode 0777.
    std::function<int(const std::string& name)> mkdir;
    // opendir, readdir until its end, closedir: every entry but "." and "..".
    std::function<int(const std::string& folder, std::vector<std::string>& names)> listFolder;
    // The descriptor of standard input.
    std::function<FileHandle()> standardInput;
    // nanosleep, resumed after a signal.
    std::function<void(unsigned milliseconds)> sleep;
};

// The system's own calls (POSIX builds only).
const PosixCalls& systemCalls();

}  // namespace bank::posix
