// Windows: the Win32 calls of windows_calls.h on the wide-character file API; names arrive as
// UTF-8 and are converted at this boundary. What the layer makes of them is
// files/windows_file_calls.cpp.
#include "win32/windows_api.h"

#include <optional>
#include <string>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/windows/windows_calls.h"
#include "win32/utf16.h"

namespace bank {
namespace {

// Must run right after the failed call, because a later API call on the same thread can overwrite
// the code.
int lastError() {
    return static_cast<int>(::GetLastError());
}

// Win32 reports success as any nonzero BOOL, so the test is against zero. The argument is the call
// itself, so the code is read with nothing in between.
int codeOf(BOOL result) {
    return result ? 0 : lastError();
}

// Undoes the cast made where createFile and standardInput hand out a handle; the bits are
// unchanged.
HANDLE nativeHandle(FileHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The portable bits have their own numbering, so each is translated by itself: kReadAttributes |
// kDelete is 9 here and becomes 0x10080. A bit with no line here is dropped.
DWORD accessOf(unsigned access) {
    DWORD result = 0;
    result |= (access & windows::kReadAttributes) != 0 ? FILE_READ_ATTRIBUTES : 0;
    result |= (access & windows::kGenericRead) != 0 ? GENERIC_READ : 0;
    result |= (access & windows::kGenericWrite) != 0 ? GENERIC_WRITE : 0;
    result |= (access & windows::kDelete) != 0 ? DELETE : 0;
    return result;
}

// A share of 0 stays 0, which makes Windows refuse other opens for reading, writing or deleting
// while the handle lives.
DWORD shareOf(unsigned share) {
    DWORD result = 0;
    result |= (share & windows::kShareRead) != 0 ? FILE_SHARE_READ : 0;
    result |= (share & windows::kShareWrite) != 0 ? FILE_SHARE_WRITE : 0;
    result |= (share & windows::kShareDelete) != 0 ? FILE_SHARE_DELETE : 0;
    return result;
}

DWORD dispositionOf(windows::Disposition disposition) {
    switch (disposition) {
        case windows::Disposition::kCreateNew:
            return CREATE_NEW;
        case windows::Disposition::kCreateAlways:
            return CREATE_ALWAYS;
        // Leaves the switch for the shared return, so a value outside the enum also ends in
        // OPEN_EXISTING, which neither creates nor truncates a file.
        case windows::Disposition::kOpenExisting:
            break;
    }
    return OPEN_EXISTING;
}

DWORD flagsOf(unsigned flags) {
    // FILE_ATTRIBUTE_NORMAL is valid only when used alone, so it stands for "no flags" and is not
    // mixed into the result below.
    if (flags == 0) {
        return FILE_ATTRIBUTE_NORMAL;
    }
    DWORD result = 0;
    result |= (flags & windows::kOpenReparsePoint) != 0 ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
    result |= (flags & windows::kBackupSemantics) != 0 ? FILE_FLAG_BACKUP_SEMANTICS : 0;
    return result;
}

// Win32 takes a 64-bit offset as two halves: 0x100000005 gives Offset 5 and OffsetHigh 1. The
// empty braces also zero hEvent, which LockFileEx requires to be null or a valid event.
OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED result{};
    result.Offset = static_cast<DWORD>(offset);
    result.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return result;
}

// Appends to names without clearing it. If the search breaks off midway, the entries found so far
// stay in it beside the error code.
int listFolder(const std::string& folder, std::vector<std::string>& names) {
    // An empty folder means the current one, so it is searched as "." and not as a bare pattern.
    const std::optional<std::wstring> pattern =
        win32::toWideExact(joinWindowsPath(folder.empty() ? "." : folder, "*"));
    if (!pattern) {
        return io_code::kInvalidName;
    }
    WIN32_FIND_DATAW entry{};
    // FindExInfoBasic leaves out the short 8.3 names, which nothing here reads.
    const HANDLE search = ::FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &entry,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    int code = 0;
    // The search call has already filled entry with the first match, so the body runs before
    // FindNextFileW; a plain while loop would lose that match.
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(win32::toUtf8(name));
        }
    } while (::FindNextFileW(search, &entry));
    // FindNextFileW returns false both at the end and on a real failure, and only the error code
    // tells them apart. It is read before FindClose, which could change it.
    if (::GetLastError() != ERROR_NO_MORE_FILES) {
        code = lastError();
    }
    ::FindClose(search);
    return code;
}

// The entries that return a value through a reference write it only on success, so after an error
// the caller's variable keeps its old value; listFolder, which appends as it goes, is the
// exception. Names are converted first, so a bad one touches nothing on disk.
windows::WindowsCalls makeSystemCalls() {
    windows::WindowsCalls calls;
    calls.createFile = [](const std::string& name, unsigned access, unsigned share,
                          windows::Disposition disposition, unsigned flags, FileHandle& handle) {
        const std::optional<std::wstring> wide = win32::toWideExact(name);
        if (!wide) {
            return io_code::kInvalidName;
        }
        const HANDLE file = ::CreateFileW(wide->c_str(), accessOf(access), shareOf(share), nullptr,
                                          dispositionOf(disposition), flagsOf(flags), nullptr);
        // CreateFileW signals failure with INVALID_HANDLE_VALUE, not null, so a null test would
        // miss it.
        if (file == INVALID_HANDLE_VALUE) {
            return lastError();
        }
        handle = reinterpret_cast<FileHandle>(file);
        return 0;
    };
    calls.closeHandle = [](FileHandle handle) {
        return codeOf(::CloseHandle(nativeHandle(handle)));
    };
    calls.lockFileEx = [](FileHandle handle, unsigned flags, std::uint64_t offset,
                          std::uint64_t length) {
        // This structure can live on the stack because createFile never asks for overlapped
        // handles: on those the call finishes, or waits for the lock, before it returns.
        OVERLAPPED from = at(offset);
        // Without kExclusiveLock the lock is shared; without kFailImmediately the call waits until
        // the range is free.
        const DWORD how =
            ((flags & windows::kExclusiveLock) != 0 ? LOCKFILE_EXCLUSIVE_LOCK : 0) |
            ((flags & windows::kFailImmediately) != 0 ? LOCKFILE_FAIL_IMMEDIATELY : 0);
        return codeOf(::LockFileEx(nativeHandle(handle), how, 0, static_cast<DWORD>(length),
                                   static_cast<DWORD>(length >> 32), &from));
    };
    // Windows unlocks only a range that matches a locked one exactly, so offset and length must be
    // those given to lockFileEx.
    calls.unlockFileEx = [](FileHandle handle, std::uint64_t offset, std::uint64_t length) {
        OVERLAPPED from = at(offset);
        return codeOf(::UnlockFileEx(nativeHandle(handle), 0, static_cast<DWORD>(length),
                                     static_cast<DWORD>(length >> 32), &from));
    };
    calls.getFileInformationByHandle = [](FileHandle handle,
                                          windows::FileInformation& information) {
        BY_HANDLE_FILE_INFORMATION got{};
        if (!::GetFileInformationByHandle(nativeHandle(handle), &got)) {
            return lastError();
        }
        information.volumeSerial = got.dwVolumeSerialNumber;
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined. High 1 and low 2 give 0x100000002. Together with the volume serial this index
        // tells whether two handles are the same file.
        information.fileIndex =
            (static_cast<std::uint64_t>(got.nFileIndexHigh) << 32) | got.nFileIndexLow;
        information.links = got.nNumberOfLinks;
        information.attributes = got.dwFileAttributes;
        return 0;
    };
    calls.getFileSizeEx = [](FileHandle handle, std::uint64_t& size) {
        LARGE_INTEGER bytes{};
        if (!::GetFileSizeEx(nativeHandle(handle), &bytes)) {
            return lastError();
        }
        size = static_cast<std::uint64_t>(bytes.QuadPart);
        return 0;
    };
    calls.getFileTime = [](FileHandle handle, std::uint64_t& lastWrite) {
        FILETIME written{};
        if (!::GetFileTime(nativeHandle(handle), nullptr, nullptr, &written)) {
            return lastError();
        }
        lastWrite =
            (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
        return 0;
    };
    // With no OVERLAPPED the read starts at the handle's file position and moves it on, so
    // successive calls walk through the file. At the end of a file the call succeeds with done 0.
    calls.readFile = [](FileHandle handle, void* buffer, std::size_t count, std::size_t& done) {
        DWORD got = 0;
        if (!::ReadFile(nativeHandle(handle), buffer, static_cast<DWORD>(count), &got, nullptr)) {
            return lastError();
        }
        done = got;
        return 0;
    };
    calls.writeFile = [](FileHandle handle, const void* buffer, std::size_t count,
                         std::size_t& done) {
        DWORD put = 0;
        if (!::WriteFile(nativeHandle(handle), buffer, static_cast<DWORD>(count), &put, nullptr)) {
            return lastError();
        }
        done = put;
        return 0;
    };
    // FlushFileBuffers needs a handle opened with write access.
    calls.flushFileBuffers = [](FileHandle handle) {
        return codeOf(::FlushFileBuffers(nativeHandle(handle)));
    };
    calls.getFileAttributes = [](const std::string& name, std::uint32_t& attributes) {
        const std::optional<std::wstring> wide = win32::toWideExact(name);
        if (!wide) {
            return io_code::kInvalidName;
        }
        const DWORD got = ::GetFileAttributesW(wide->c_str());
        if (got == INVALID_FILE_ATTRIBUTES) {
            return lastError();
        }
        attributes = got;
        return 0;
    };
    calls.getFullPathName = [](const std::string& name, std::string& full) {
        const std::optional<std::wstring> wide = win32::toWideExact(name);
        if (!wide) {
            return io_code::kInvalidName;
        }
        // With no buffer the call returns the size needed including the terminator, while the
        // second call returns the length without it: for C:\a that is 5, then 4.
        const DWORD needed = ::GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
        if (needed == 0) {
            return lastError();
        }
        std::wstring path(needed, L'\0');
        const DWORD length = ::GetFullPathNameW(wide->c_str(), needed, path.data(), nullptr);
        if (length == 0) {
            return lastError();
        }
        if (length >= needed) {
            return io_code::kFileNameTooLong;  // the working directory changed meanwhile
        }
        // Drops the slot of the terminator, which would otherwise end up as a null character
        // inside the UTF-8 name.
        path.resize(length);
        full = win32::toUtf8(path);
        return 0;
    };
    calls.moveFileWriteThrough = [](const std::string& from, const std::string& to) {
        const std::optional<std::wstring> wideFrom = win32::toWideExact(from);
        const std::optional<std::wstring> wideTo = win32::toWideExact(to);
        if (!wideFrom || !wideTo) {
            return io_code::kInvalidName;
        }
        // MOVEFILE_COPY_ALLOWED is absent here and in moveFileReplacing, so a move to another
        // volume fails instead of turning into a copy.
        return codeOf(::MoveFileExW(wideFrom->c_str(), wideTo->c_str(), MOVEFILE_WRITE_THROUGH));
    };
    calls.moveFileReplacing = [](const std::string& from, const std::string& to) {
        const std::optional<std::wstring> wideFrom = win32::toWideExact(from);
        const std::optional<std::wstring> wideTo = win32::toWideExact(to);
        if (!wideFrom || !wideTo) {
            return io_code::kInvalidName;
        }
        return codeOf(::MoveFileExW(wideFrom->c_str(), wideTo->c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    };
    calls.createDirectory = [](const std::string& name) {
        const std::optional<std::wstring> wide = win32::toWideExact(name);
        if (!wide) {
            return io_code::kInvalidName;
        }
        // Creates one level only: a missing parent is an error, and so is a folder that already
        // exists.
        return codeOf(::CreateDirectoryW(wide->c_str(), nullptr));
    };
    calls.standardInput = [](FileHandle& handle) {
        const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
        // Null means the process has no standard input; GetStdHandle sets no error code for that,
        // so a fixed one is returned. The cast keeps the lambda's return types the same.
        if (input == nullptr || input == INVALID_HANDLE_VALUE) {
            return static_cast<int>(ERROR_INVALID_HANDLE);
        }
        handle = reinterpret_cast<FileHandle>(input);
        return 0;
    };
    calls.deleteFile = [](const std::string& name) {
        const std::optional<std::wstring> wide = win32::toWideExact(name);
        if (!wide) {
            return io_code::kInvalidName;
        }
        return codeOf(::DeleteFileW(wide->c_str()));
    };
    calls.replaceFile = [](const std::string& replaced, const std::string& replacement,
                           const std::string& backup) {
        const std::optional<std::wstring> wideReplaced = win32::toWideExact(replaced);
        const std::optional<std::wstring> wideReplacement = win32::toWideExact(replacement);
        const std::optional<std::wstring> wideBackup = win32::toWideExact(backup);
        if (!wideReplaced || !wideReplacement || !wideBackup) {
            return io_code::kInvalidName;
        }
        // The replaced file must exist. Its old content is kept under the backup name, and the
        // replacement's content takes over its name.
        return codeOf(::ReplaceFileW(wideReplaced->c_str(), wideReplacement->c_str(),
                                     wideBackup->c_str(), 0, nullptr, nullptr));
    };
    calls.listFolder = listFolder;
    calls.sleep = [](unsigned milliseconds) { ::Sleep(milliseconds); };
    return calls;
}

}  // namespace

// The table is built on the first call, once even if several threads arrive together, and the
// reference stays valid until the program ends.
const windows::WindowsCalls& windows::systemCalls() {
    static const WindowsCalls calls = makeSystemCalls();
    return calls;
}

}  // namespace bank
