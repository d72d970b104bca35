// Windows: the layer's calls made of the Win32 calls of windows/windows_calls.h. Portable: the
// calls come through the table, so this runs natively over a file system in memory too.
#include "bank/files/windows_file_calls.h"

#include <memory>
#include <optional>
#include <string>

#include "bank/base/in_out_error.h"
#include "bank/files/replace_recovery.h"

namespace bank::windows {
namespace {

constexpr unsigned kReadWrite = kGenericRead | kGenericWrite;
constexpr unsigned kShareReadWrite = kShareRead | kShareWrite;
constexpr std::uint64_t kEveryByte = UINT64_MAX;

// The writer's lock covers one byte far past any content, so that reads and writes of the
// file through other handles are never blocked by it; a test over every byte meets it.
constexpr std::uint64_t kWriterLockOffset = std::uint64_t{1} << 62;

// A handle closed at the end of its scope, or earlier by release().
class ScopedHandle {
  public:
    ScopedHandle(const WindowsCalls& os, std::optional<FileHandle> handle)
        : os_(os), handle_(handle) {}
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle() { release(); }
    void release() {
        if (handle_) {
            os_.closeHandle(*handle_);
            handle_.reset();
        }
    }

  private:
    const WindowsCalls& os_;
    std::optional<FileHandle> handle_;
};

int openFile(const WindowsCalls& os, const std::string& name, unsigned access, unsigned share,
             Disposition disposition, FileHandle& handle) {
    return os.createFile(name, access, share, disposition, 0, handle);
}

// ReplaceFileW refuses a name without a folder part under Wine, so it gets full paths.
bool toFullPath(const WindowsCalls& os, const std::string& name, std::string& full) {
    // Text that is not valid UTF-8 cannot form a name: it is refused.
    return os.getFullPathName(name, full) == 0;
}

// A name beside `replacement` that no file has yet, for the old file while it is replaced.
bool freeBackupPath(const WindowsCalls& os, const std::string& replacement,
                    std::string& backupPath) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        if (!toFullPath(os, replacement + "b" + (attempt > 0 ? std::to_string(attempt) : ""),
                        backupPath)) {
            return false;
        }
        std::uint32_t attributes = 0;
        if (os.getFileAttributes(backupPath, attributes) == io_code::kFileNotFound) {
            return true;
        }
    }
    return false;
}

// A file with further hard links, or a reparse point (a symbolic link), is rewritten in
// place, as on POSIX: replacing it would split it from its other names.
bool linkedOrReparsePoint(const WindowsCalls& os, const std::string& path) {
    FileHandle file{};
    if (os.createFile(path, kReadAttributes, kShareAll, Disposition::kOpenExisting,
                      kOpenReparsePoint | kBackupSemantics, file) != 0) {
        return false;  // ReplaceFileW then reports what is wrong with the name
    }
    FileInformation information;
    const bool known = os.getFileInformationByHandle(file, information) == 0;
    os.closeHandle(file);
    return known &&
           (information.links > 1 || (information.attributes & kAttributeReparsePoint) != 0);
}

bool lockWriterByte(const WindowsCalls& os, FileHandle file) {
    return os.lockFileEx(file, kExclusiveLock | kFailImmediately, kWriterLockOffset, 1) == 0;
}

// Locks every byte a file can have, exclusively; fails at once when another holds any.
bool lockWholeFile(const WindowsCalls& os, FileHandle file) {
    return os.lockFileEx(file, kExclusiveLock | kFailImmediately, 0, kEveryByte) == 0;
}

int createLocked(const WindowsCalls& os, const std::string& name, FileHandle& handle) {
    // Not shared for deleting: nobody can remove the file while this handle lives.
    if (const int code =
            openFile(os, name, kReadWrite, kShareReadWrite, Disposition::kCreateNew, handle);
        code != 0) {
        return code;
    }
    // The byte-range lock is what a process outside this system's reach sees: Wine's server
    // sets it as a POSIX lock on the file. A file system without locks leaves it unlocked.
    lockWriterByte(os, handle);
    return 0;
}

int heldByWriter(const WindowsCalls& os, const std::string& name, bool& held) {
    held = true;
    FileHandle file{};
    if (const int code = os.createFile(name, kReadWrite | kDelete, kShareAll,
                                       Disposition::kOpenExisting, 0, file);
        code != 0) {
        // A sharing violation is a writer's handle; any other refusal cannot tell: held.
        return code == io_code::kFileNotFound || code == io_code::kPathNotFound ? code : 0;
    }
    if (lockWholeFile(os, file)) {
        os.unlockFileEx(file, 0, kEveryByte);
        held = false;
    }
    os.closeHandle(file);
    return 0;
}

int moveNoReplace(const WindowsCalls& os, const std::string& from, const std::string& to) {
    return os.moveFileWriteThrough(from, to);
}

// The writer's hold on the old file while ReplaceFileW works: opened sharing everything (so
// that the replace can move it) and locked as the writer's temporary file is, so that from
// the close of the temporary file until the replace is done another process sees a live
// writer, first at the level file, then at the backup name the old file moves to. None when
// there is no old file.
std::optional<FileHandle> holdReplacedFile(const WindowsCalls& os,
                                           const std::string& replacedPath) {
    FileHandle file{};
    if (os.createFile(replacedPath, kGenericRead, kShareAll, Disposition::kOpenExisting, 0, file) !=
        0) {
        return std::nullopt;
    }
    lockWriterByte(os, file);
    return file;
}

// ReplaceFileW moves the old file to a backup name of ours first: its documented failures
// then leave every file under a name we know (without a backup name, one of them leaves the
// old file under a name of the system's choosing).
int replaceFile(const WindowsCalls& os, FileHandle handle, const std::string& replacement,
                const std::string& replaced) {
    ScopedHandle writer(os, handle);
    std::string replacementPath;
    std::string replacedPath;
    std::string backupPath;
    if (!toFullPath(os, replacement, replacementPath) || !toFullPath(os, replaced, replacedPath)) {
        return io_code::kInvalidName;
    }
    ScopedHandle oldFile(os, holdReplacedFile(os, replacedPath));
    // ReplaceFileW needs the new file closed; the hold on the old one keeps the writer seen.
    writer.release();
    if (linkedOrReparsePoint(os, replacedPath)) {
        return kReplaceNotApplicable;
    }
    if (!freeBackupPath(os, replacement, backupPath)) {
        return io_code::kNoFreeName;
    }
    const int code = os.replaceFile(replacedPath, replacementPath, backupPath);
    if (code == 0) {
        // The old content has served its purpose; if the backup cannot go now (someone still
        // reads it through a handle that allows deleting), it goes when that handle closes.
        oldFile.release();
        os.deleteFile(backupPath);
        return 0;
    }
    std::uint32_t attributes = 0;
    if (code == io_code::kFileNotFound &&
        os.getFileAttributes(replacedPath, attributes) == io_code::kFileNotFound) {
        // No file yet (a level made by an import): the new one simply takes the name, unless
        // a file has appeared there in the meantime.
        return os.moveFileWriteThrough(replacementPath, replacedPath);
    }
    if (code == io_code::kUnableToMoveReplacement2) {
        // The old file is under the backup name and the new one could not take its place.
        return recoverHalfDoneReplace(
            code, replacementPath, replacedPath, backupPath,
            [&os](const std::string& from, const std::string& to) {
                return moveNoReplace(os, from, to);
            },
            [&os](const std::string& name) { return os.deleteFile(name); });
    }
    // ERROR_UNABLE_TO_REMOVE_REPLACED, ERROR_UNABLE_TO_MOVE_REPLACEMENT (with a backup name)
    // and every other failure leave both files under their own names.
    return code;
}

}  // namespace

FileCalls fileCallsOver(WindowsCalls calls) {
    // One copy of the calls, shared by every call below for the life of the table.
    const auto os = std::make_shared<const WindowsCalls>(std::move(calls));
    FileCalls result;
    result.openExisting = [os](const std::string& name, FileHandle& handle) {
        // Sharing deletion lets another process's replace move the file while this handle
        // reads it: the reader keeps the whole old content. Without it the replace is refused
        // and that process rewrites the file in place under the reader's reads.
        return openFile(*os, name, kReadWrite, kShareAll, Disposition::kOpenExisting, handle);
    };
    result.createAlways = [os](const std::string& name, FileHandle& handle) {
        return openFile(*os, name, kReadWrite, kShareReadWrite, Disposition::kCreateAlways, handle);
    };
    result.createNew = [os](const std::string& name, FileHandle& handle) {
        return createLocked(*os, name, handle);
    };
    result.openReadOnly = [os](const std::string& name, FileHandle& handle) {
        // Sharing deletion as well lets a restore put a rewritten file in place meanwhile.
        return openFile(*os, name, kGenericRead, kShareAll, Disposition::kOpenExisting, handle);
    };
    // Opening never waits on Windows: a pipe's reads do.
    result.openForInput = result.openReadOnly;
    result.standardInput = [os](FileHandle& handle) { return os->standardInput(handle); };
    result.size = [os](FileHandle handle, std::uint64_t& size) {
        return os->getFileSizeEx(handle, size);
    };
    result.identity = [os](FileHandle handle, FileIdentity& identity) {
        FileInformation information;
        if (const int code = os->getFileInformationByHandle(handle, information); code != 0) {
            return code;
        }
        identity = {information.volumeSerial, information.fileIndex};
        return 0;
    };
    result.modified = [os](FileHandle handle, std::uint64_t& time) {
        return os->getFileTime(handle, time);
    };
    result.read = [os](FileHandle handle, void* buffer, std::size_t count, std::size_t& done) {
        return os->readFile(handle, buffer, count, done);
    };
    result.write = [os](FileHandle handle, const void* buffer, std::size_t count,
                        std::size_t& done) { return os->writeFile(handle, buffer, count, done); };
    result.flush = [os](FileHandle handle) { return os->flushFileBuffers(handle); };
    result.close = [os](FileHandle handle) { return os->closeHandle(handle); };
    result.replace = [os](FileHandle handle, const std::string& replacement,
                          const std::string& replaced) {
        return replaceFile(*os, handle, replacement, replaced);
    };
    result.listFolder = [os](const std::string& folder, std::vector<std::string>& names) {
        return os->listFolder(folder, names);
    };
    result.isFolder = [os](const std::string& name) {
        // A link to a folder carries the folder attribute itself.
        std::uint32_t attributes = 0;
        return os->getFileAttributes(name, attributes) == 0 &&
               (attributes & kAttributeDirectory) != 0;
    };
    // A new folder's entry is written through, as the moves are.
    result.makeFolder = [os](const std::string& name) { return os->createDirectory(name); };
    result.identityOf = [os](const std::string& name, FileIdentity& identity) {
        FileHandle handle = 0;
        if (const int code = os->createFile(name, kReadAttributes, kShareAll,
                                            Disposition::kOpenExisting, kBackupSemantics, handle);
            code != 0) {
            return code;
        }
        FileInformation information;
        const int code = os->getFileInformationByHandle(handle, information);
        os->closeHandle(handle);
        if (code == 0) {
            identity = {information.volumeSerial, information.fileIndex};
        }
        return code;
    };
    result.isSpecialFile = [](const std::string&) { return false; };
    result.isLink = [os](const std::string& name) {
        std::uint32_t attributes = 0;
        return os->getFileAttributes(name, attributes) == 0 &&
               (attributes & kAttributeReparsePoint) != 0;
    };
    result.renameOver = [os](const std::string& from, const std::string& to) {
        return os->moveFileReplacing(from, to);
    };
    result.moveNoReplace = [os](const std::string& from, const std::string& to) {
        return moveNoReplace(*os, from, to);
    };
    result.heldByWriter = [os](const std::string& name, bool& held) {
        return heldByWriter(*os, name, held);
    };
    result.writerLockState = result.heldByWriter;
    // ReplaceFileW and MoveFileExW with MOVEFILE_WRITE_THROUGH leave nothing to flush.
    result.syncFolder = [](const std::string&) { return 0; };
    result.remove = [os](const std::string& name) { return os->deleteFile(name); };
    result.pause = [os](unsigned milliseconds) { os->sleep(milliseconds); };
    return result;
}

}  // namespace bank::windows
