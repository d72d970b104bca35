// Windows: the record file layer's calls on the wide-character file API; names arrive as
// UTF-8 and are converted at this boundary.
#include "win32/windows_api.h"

#include <optional>
#include <string>

#include "bank/bank_path.h"
#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "bank/replace_recovery.h"
#include "win32/utf16.h"

namespace bank {
namespace {

// Has to run straight after the failing call, because a later Win32 call on this thread may
// replace the stored code.
int lastError() {
    return static_cast<int>(::GetLastError());
}

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE nativeHandle(FileHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// ReplaceFileW refuses a name without a folder part under Wine, so it gets full paths.
bool toFullPath(const std::string& utf8, std::wstring& full) {
    // Text that is not valid UTF-8 cannot form a name: it is refused.
    const std::optional<std::wstring> wide = win32::toWideExact(utf8);
    if (!wide) {
        return false;
    }
    const DWORD needed = ::GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return false;
    }
    full.resize(needed);
    const DWORD length = ::GetFullPathNameW(wide->c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return false;
    }
    full.resize(length);
    return true;
}

int openFile(const std::string& name, DWORD access, DWORD sharing, DWORD disposition,
             FileHandle& handle) {
    const std::optional<std::wstring> wide = win32::toWideExact(name);
    if (!wide) {
        return io_code::kInvalidName;
    }
    const HANDLE file = ::CreateFileW(wide->c_str(), access, sharing, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    handle = reinterpret_cast<FileHandle>(file);
    return 0;
}

// A name beside `replacement` that no file has yet, for the old file while it is replaced.
bool freeBackupPath(const std::string& replacement, std::wstring& backupPath) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        if (!toFullPath(replacement + "b" + (attempt > 0 ? std::to_string(attempt) : ""),
                        backupPath)) {
            return false;
        }
        if (::GetFileAttributesW(backupPath.c_str()) == INVALID_FILE_ATTRIBUTES &&
            ::GetLastError() == ERROR_FILE_NOT_FOUND) {
            return true;
        }
    }
    return false;
}

// A file with further hard links, or a reparse point (a symbolic link), is rewritten in
// place, as on POSIX: replacing it would split it from its other names.
bool linkedOrReparsePoint(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;  // ReplaceFileW then reports what is wrong with the name
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(file, &information) != 0;
    ::CloseHandle(file);
    return known && (information.nNumberOfLinks > 1 ||
                     (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
}

// The writer's lock covers one byte far past any content, so that reads and writes of the
// file through other handles are never blocked by it; a test over every byte meets it.
constexpr DWORD kWriterLockOffsetHigh = 0x40000000;  // byte 2^62

bool lockWriterByte(HANDLE file) {
    OVERLAPPED at{};
    at.OffsetHigh = kWriterLockOffsetHigh;
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) !=
           0;
}

// Locks every byte a file can have, exclusively; fails at once when another holds any.
bool lockWholeFile(HANDLE file) {
    OVERLAPPED from{};
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                        MAXDWORD, &from) != 0;
}

int createLocked(const std::string& name, FileHandle& handle) {
    // Not shared for deleting: nobody can remove the file while this handle lives.
    if (const int code = openFile(name, kReadWrite, kShareReadWrite, CREATE_NEW, handle);
        code != 0) {
        return code;
    }
    // The byte-range lock is what a process outside this system's reach sees: Wine's server
    // sets it as a POSIX lock on the file. A file system without locks leaves it unlocked.
    lockWriterByte(nativeHandle(handle));
    return 0;
}

int heldByWriter(const std::string& name, bool& held) {
    held = true;
    const std::optional<std::wstring> wide = win32::toWideExact(name);
    if (!wide) {
        return io_code::kInvalidName;
    }
    const HANDLE file =
        ::CreateFileW(wide->c_str(), kReadWrite | DELETE, kShareReadWrite | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const int code = lastError();
        // A sharing violation is a writer's handle; any other refusal cannot tell: held.
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? code : 0;
    }
    if (lockWholeFile(file)) {
        OVERLAPPED from{};
        ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &from);
        held = false;
    }
    ::CloseHandle(file);
    return 0;
}

int moveNoReplace(const std::string& from, const std::string& to) {
    const std::optional<std::wstring> wideFrom = win32::toWideExact(from);
    const std::optional<std::wstring> wideTo = win32::toWideExact(to);
    if (!wideFrom || !wideTo) {
        return io_code::kInvalidName;
    }
    return ::MoveFileExW(wideFrom->c_str(), wideTo->c_str(), MOVEFILE_WRITE_THROUGH) ? 0
                                                                                     : lastError();
}

int removeFile(const std::string& name) {
    const std::optional<std::wstring> wide = win32::toWideExact(name);
    if (!wide) {
        return io_code::kInvalidName;
    }
    return ::DeleteFileW(wide->c_str()) ? 0 : lastError();
}

// A handle closed at the end of its scope, or earlier by release().
class ScopedHandle {
  public:
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle() { release(); }
    void release() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }

  private:
    HANDLE handle_;
};

// The writer's hold on the old file while ReplaceFileW works: opened sharing everything (so
// that the replace can move it) and locked as the writer's temporary file is, so that from
// the close of the temporary file until the replace is done another process sees a live
// writer, first at the level file, then at the backup name the old file moves to. None when
// there is no old file.
HANDLE holdReplacedFile(const std::wstring& replacedPath) {
    const HANDLE file =
        ::CreateFileW(replacedPath.c_str(), GENERIC_READ, kShareReadWrite | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        lockWriterByte(file);
    }
    return file;
}

// ReplaceFileW moves the old file to a backup name of ours first: its documented failures
// then leave every file under a name we know (without a backup name, one of them leaves the
// old file under a name of the system's choosing).
int replaceFile(FileHandle handle, const std::string& replacement, const std::string& replaced) {
    ScopedHandle writer(nativeHandle(handle));
    std::wstring replacementPath;
    std::wstring replacedPath;
    std::wstring backupPath;
    if (!toFullPath(replacement, replacementPath) || !toFullPath(replaced, replacedPath)) {
        return io_code::kInvalidName;
    }
    ScopedHandle oldFile(holdReplacedFile(replacedPath));
    // ReplaceFileW needs the new file closed; the hold on the old one keeps the writer seen.
    writer.release();
    if (linkedOrReparsePoint(replacedPath)) {
        return kReplaceNotApplicable;
    }
    if (!freeBackupPath(replacement, backupPath)) {
        return io_code::kNoFreeName;
    }
    if (::ReplaceFileW(replacedPath.c_str(), replacementPath.c_str(), backupPath.c_str(), 0,
                       nullptr, nullptr)) {
        // The old content has served its purpose; if the backup cannot go now (someone still
        // reads it through a handle that allows deleting), it goes when that handle closes.
        oldFile.release();
        ::DeleteFileW(backupPath.c_str());
        return 0;
    }
    const int code = lastError();
    if (code == ERROR_FILE_NOT_FOUND &&
        ::GetFileAttributesW(replacedPath.c_str()) == INVALID_FILE_ATTRIBUTES &&
        ::GetLastError() == ERROR_FILE_NOT_FOUND) {
        // No file yet (a level made by an import): the new one simply takes the name, unless
        // a file has appeared there in the meantime.
        return ::MoveFileExW(replacementPath.c_str(), replacedPath.c_str(), MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : lastError();
    }
    if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        // The old file is under the backup name and the new one could not take its place.
        return recoverHalfDoneReplace(code, win32::toUtf8(replacementPath),
                                      win32::toUtf8(replacedPath), win32::toUtf8(backupPath),
                                      moveNoReplace, removeFile);
    }
    // ERROR_UNABLE_TO_REMOVE_REPLACED, ERROR_UNABLE_TO_MOVE_REPLACEMENT (with a backup name)
    // and every other failure leave both files under their own names.
    return code;
}

int listFolder(const std::string& folder, std::vector<std::string>& names) {
    // The search takes a pattern, not a folder, so "*" is joined on to match every entry; an empty
    // folder name means the current one.
    const std::optional<std::wstring> pattern =
        win32::toWideExact(joinWindowsPath(folder.empty() ? "." : folder, "*"));
    if (!pattern) {
        return io_code::kInvalidName;
    }
    WIN32_FIND_DATAW entry{};
    // FindExInfoBasic leaves out the short alternate names, which are not used here.
    const HANDLE search = ::FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &entry,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    int code = 0;
    // The body runs before the first FindNextFileW because opening the search has already
    // delivered an entry.
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(win32::toUtf8(name));
        }
    } while (::FindNextFileW(search, &entry));
    // FindNextFileW returns false both at the end and on failure, and only this code tells them
    // apart. It is read before FindClose, which could replace it. After a failure the names
    // gathered so far stay in the list.
    if (::GetLastError() != ERROR_NO_MORE_FILES) {
        code = lastError();
    }
    ::FindClose(search);
    return code;
}

bool isFolder(const std::string& name) {
    const std::optional<std::wstring> wide = win32::toWideExact(name);
    if (!wide) {
        return false;
    }
    // A link to a folder carries the folder attribute itself.
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileCalls makePlatformCalls() {
    FileCalls calls;
    calls.openExisting = [](const std::string& name, FileHandle& handle) {
        return openFile(name, kReadWrite, kShareReadWrite, OPEN_EXISTING, handle);
    };
    calls.createAlways = [](const std::string& name, FileHandle& handle) {
        return openFile(name, kReadWrite, kShareReadWrite, CREATE_ALWAYS, handle);
    };
    calls.createNew = createLocked;
    calls.openReadOnly = [](const std::string& name, FileHandle& handle) {
        // Sharing deletion as well lets a restore put a rewritten file in place meanwhile.
        return openFile(name, GENERIC_READ, kShareReadWrite | FILE_SHARE_DELETE, OPEN_EXISTING,
                        handle);
    };
    calls.size = [](FileHandle handle, std::uint64_t& size) {
        LARGE_INTEGER bytes{};
        if (!::GetFileSizeEx(nativeHandle(handle), &bytes)) {
            return lastError();
        }
        size = static_cast<std::uint64_t>(bytes.QuadPart);
        return 0;
    };
    calls.identity = [](FileHandle handle, FileIdentity& identity) {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!::GetFileInformationByHandle(nativeHandle(handle), &information)) {
            return lastError();
        }
        identity = {information.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                        information.nFileIndexLow};
        return 0;
    };
    calls.modified = [](FileHandle handle, std::uint64_t& time) {
        FILETIME written{};
        if (!::GetFileTime(nativeHandle(handle), nullptr, nullptr, &written)) {
            return lastError();
        }
        time = (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
        return 0;
    };
    calls.read = [](FileHandle handle, void* buffer, std::size_t count, std::size_t& done) {
        DWORD got = 0;
        if (!::ReadFile(nativeHandle(handle), buffer, static_cast<DWORD>(count), &got, nullptr)) {
            return lastError();
        }
        done = got;
        return 0;
    };
    calls.write = [](FileHandle handle, const void* buffer, std::size_t count, std::size_t& done) {
        DWORD put = 0;
        if (!::WriteFile(nativeHandle(handle), buffer, static_cast<DWORD>(count), &put, nullptr)) {
            return lastError();
        }
        done = put;
        return 0;
    };
    calls.flush = [](FileHandle handle) {
        return ::FlushFileBuffers(nativeHandle(handle)) ? 0 : lastError();
    };
    calls.close = [](FileHandle handle) {
        return ::CloseHandle(nativeHandle(handle)) ? 0 : lastError();
    };
    calls.replace = replaceFile;
    calls.listFolder = listFolder;
    calls.isFolder = isFolder;
    calls.moveNoReplace = moveNoReplace;
    calls.heldByWriter = heldByWriter;
    // ReplaceFileW and MoveFileExW with MOVEFILE_WRITE_THROUGH leave nothing to flush.
    calls.syncFolder = [](const std::string&) { return 0; };
    calls.remove = removeFile;
    calls.pause = [](unsigned milliseconds) { ::Sleep(milliseconds); };
    return calls;
}

}  // namespace

const FileCalls& platformFileCalls() {
    static const FileCalls calls = makePlatformCalls();
    return calls;
}

std::uint32_t currentProcessId() {
    return static_cast<std::uint32_t>(::GetCurrentProcessId());
}

// This platform's path rule (bank_path.h).
std::string pathInFolder(std::string_view folder, std::string_view name) {
    return joinWindowsPath(folder, name);
}

FolderAndName splitPath(std::string_view path) {
    return splitWindowsPath(path);
}

}  // namespace bank
