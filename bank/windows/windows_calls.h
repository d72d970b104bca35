#pragma once
// Windows: the Win32 calls that the layer's calls (files/file_calls.h) are made of, one entry
// per API call, in portable types: names are UTF-8 (the real calls convert them to UTF-16),
// errors are the Win32 error codes that the layer reports as they are (io_code). The logic that
// builds the layer's calls from them (files/windows_file_calls.h) includes no platform header,
// so that it also runs natively over a file system in memory that can stop dead after any one
// call.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bank/base/file_identity.h"

namespace bank::windows {

// CreateFileW's desired access.
enum Access : unsigned {
    kReadAttributes = 1U << 0,  // FILE_READ_ATTRIBUTES alone: shares with any open
    kGenericRead = 1U << 1,
    kGenericWrite = 1U << 2,
    kDelete = 1U << 3,
};

// CreateFileW's share mode: what other opens of the file may do while this one lives.
enum Share : unsigned {
    kShareRead = 1U << 0,
    kShareWrite = 1U << 1,
    kShareDelete = 1U << 2,
    kShareAll = kShareRead | kShareWrite | kShareDelete,
};

enum class Disposition { kCreateNew, kCreateAlways, kOpenExisting };

// CreateFileW's flags; none is FILE_ATTRIBUTE_NORMAL.
enum OpenFlags : unsigned {
    kOpenReparsePoint = 1U << 0,  // FILE_FLAG_OPEN_REPARSE_POINT: the link, not its target
    kBackupSemantics = 1U << 1,   // FILE_FLAG_BACKUP_SEMANTICS: a folder opens too
};

// LockFileEx's flags.
enum LockFlags : unsigned {
    kExclusiveLock = 1U << 0,    // LOCKFILE_EXCLUSIVE_LOCK
    kFailImmediately = 1U << 1,  // LOCKFILE_FAIL_IMMEDIATELY: ERROR_LOCK_VIOLATION, no wait
};

// File attributes with their Win32 values.
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeReparsePoint = 0x400;

// What GetFileInformationByHandle tells of an open file.
struct FileInformation {
    std::uint32_t volumeSerial = 0;
    std::uint64_t fileIndex = 0;
    std::uint32_t links = 0;
    std::uint32_t attributes = 0;
};

// Each returns 0 or the Win32 error code (GetLastError) of the failed call; a name that is
// not valid UTF-8 is io_code::kInvalidName before any call.
struct WindowsCalls {
    std::function<int(const std::string& name, unsigned access, unsigned share,
                      Disposition disposition, unsigned flags, FileHandle& handle)>
        createFile;
    std::function<int(FileHandle handle)> closeHandle;
    // A byte range from `offset`, `length` bytes long (either may reach 2^64 - 1).
    std::function<int(FileHandle handle, unsigned flags, std::uint64_t offset,
                      std::uint64_t length)>
        lockFileEx;
    std::function<int(FileHandle handle, std::uint64_t offset, std::uint64_t length)> unlockFileEx;
    std::function<int(FileHandle handle, FileInformation& information)> getFileInformationByHandle;
    std::function<int(FileHandle handle, std::uint64_t& size)> getFileSizeEx;
    // The last write time, in 100-nanosecond units.
    std::function<int(FileHandle handle, std::uint64_t& lastWrite)> getFileTime;
    std::function<int(FileHandle handle, void* buffer, std::size_t count, std::size_t& done)>
        readFile;
    std::function<int(FileHandle handle, const void* buffer, std::size_t count, std::size_t& done)>
        writeFile;
    std::function<int(FileHandle handle)> flushFileBuffers;
    std::function<int(const std::string& name, std::uint32_t& attributes)> getFileAttributes;
    std::function<int(const std::string& name, std::string& full)> getFullPathName;
    // MoveFileExW with MOVEFILE_WRITE_THROUGH, never over an existing file.
    std::function<int(const std::string& from, const std::string& to)> moveFileWriteThrough;
    // MoveFileExW with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH.
    std::function<int(const std::string& from, const std::string& to)> moveFileReplacing;
    // CreateDirectoryW without security attributes.
    std::function<int(const std::string& name)> createDirectory;
    std::function<int(const std::string& name)> deleteFile;
    // ReplaceFileW(replaced, replacement, backup) without flags.
    std::function<int(const std::string& replaced, const std::string& replacement,
                      const std::string& backup)>
        replaceFile;
    // FindFirstFileExW on "folder\*", FindNextFileW until ERROR_NO_MORE_FILES, FindClose:
    // every entry but "." and "..".
    std::function<int(const std::string& folder, std::vector<std::string>& names)> listFolder;
    std::function<void(unsigned milliseconds)> sleep;
    // GetStdHandle(STD_INPUT_HANDLE); ERROR_INVALID_HANDLE when the process has none.
    std::function<int(FileHandle& handle)> standardInput;
};

// The system's own calls (Windows builds only).
const WindowsCalls& systemCalls();

}  // namespace bank::windows
