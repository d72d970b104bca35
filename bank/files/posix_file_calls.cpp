// POSIX: the layer's calls made of the system calls of posix/posix_calls.h. Portable: the
// system calls come through the table, so this runs natively over a file system in memory too.
#include "bank/files/posix_file_calls.h"

#include <memory>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"

namespace bank::posix {
namespace {

// A descriptor closed at the end of its scope.
class ScopedDescriptor {
  public:
    ScopedDescriptor(const PosixCalls& os, FileHandle fd, bool open) : os_(os), fd_(fd), open_(open) {}
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    ~ScopedDescriptor() {
        if (open_) {
            os_.close(fd_);
        }
    }
    FileHandle get() const { return fd_; }

  private:
    const PosixCalls& os_;
    FileHandle fd_;
    bool open_;
};

// Gives the new file the old one's owner and permission bits, as a file rewritten in place
// keeps them. A file that is not one plain regular file (a symbolic link, or one with further
// hard links) is not replaced at all: replacing it would cut the link. `levelThere` tells
// whether there is an old file at all (a level made by an import has none).
int takeOverIdentity(const PosixCalls& os, const std::string& replacement,
                     const std::string& replaced, bool& levelThere) {
    FileStatus old;
    levelThere = false;
    if (const int code = os.lstat(replaced, old); code != 0) {
        // No file yet: the new one keeps its own.
        return code == io_code::kFileNotFound ? 0 : code;
    }
    levelThere = true;
    if (old.kind != FileKind::kRegular || old.links != 1) {
        return kReplaceNotApplicable;
    }
    FileStatus fresh;
    if (const int code = os.lstat(replacement, fresh); code != 0) {
        return code;
    }
    if ((fresh.owner != old.owner || fresh.group != old.group) &&
        os.lchown(replacement, old.owner, old.group) != 0) {
        return kReplaceNotApplicable;
    }
    if (os.chmod(replacement, old.permissions) != 0) {
        return kReplaceNotApplicable;
    }
    return 0;
}

// A rename is durable only once the folder itself is.
int syncFolder(const PosixCalls& os, const std::string& name) {
    const std::string folder = folderOfPath(name);
    FileHandle fd{};
    if (const int code = os.open(folder.empty() ? "." : folder, kReadOnly | kDirectory, fd);
        code != 0) {
        return code;
    }
    const ScopedDescriptor entries(os, fd, true);
    return os.fsync(entries.get());
}

int moveNoReplace(const PosixCalls& os, const std::string& from, const std::string& to) {
    const int code = os.renameNoReplace(from, to);
    if (!isUnsupported(code)) {
        return code;
    }
    // A file system without RENAME_NOREPLACE: a link fails on a taken name just the same.
    if (const int linked = os.link(from, to); linked != 0) {
        return linked;
    }
    // The new name reaches the disk before the old one goes: the two changes may reach it in
    // either order, and a crash that kept only the unlink would lose the file.
    (void)syncFolder(os, to);
    return os.unlink(from);
}

// The open descriptor keeps the writer's lock on the file until it has the level's name.
int replaceFile(const PosixCalls& os, FileHandle handle, const std::string& replacement,
                const std::string& replaced) {
    const ScopedDescriptor writer(os, handle, true);
    bool levelThere = false;
    if (const int code = takeOverIdentity(os, replacement, replaced, levelThere); code != 0) {
        return code;
    }
    if (!levelThere) {
        // A file that appears at the free name meanwhile is never overwritten.
        return moveNoReplace(os, replacement, replaced);
    }
    // The content was flushed before; closing after the rename only lets the lock go.
    return os.rename(replacement, replaced);
}

int createLocked(const PosixCalls& os, const std::string& name, FileHandle& handle) {
    FileHandle fd{};
    if (const int code = os.open(name, kReadWrite | kCreate | kExclusive, fd); code != 0) {
        return code;
    }
    // Without locks on this file system the file stays unlocked; heldByWriter then cannot
    // tell and takes it as held. A single file's rewrite is still safe so; a commit of several
    // levels asks writerLockState and refuses.
    (void)os.lockForWriting(fd);
    handle = fd;
    return 0;
}

int writerLockState(const PosixCalls& os, const std::string& name, bool& held) {
    held = true;
    FileHandle fd{};
    if (const int opened = os.open(name, kReadOnly | kNonBlock, fd); opened != 0) {
        return opened;
    }
    const ScopedDescriptor file(os, fd, true);
    bool locked = true;
    if (os.writeLocked(file.get(), locked) != 0) {
        return io_code::kLocksUnsupported;
    }
    held = locked;
    return 0;
}

int heldByWriter(const PosixCalls& os, const std::string& name, bool& held) {
    const int code = writerLockState(os, name, held);
    if (code != 0) {
        held = true;  // cannot be asked: held
    }
    return code == io_code::kFileNotFound ? code : 0;
}

int openReadOnly(const PosixCalls& os, const std::string& name, FileHandle& handle,
                 unsigned flags = kNonBlock) {
    FileHandle fd{};
    if (const int code = os.open(name, kReadOnly | flags, fd); code != 0) {
        return code;
    }
    FileStatus status;
    const int code = os.fstat(fd, status);
    if (code != 0 || status.kind == FileKind::kDirectory) {
        os.close(fd);
        return code != 0 ? code : io_code::kAccessDenied;
    }
    handle = fd;
    return 0;
}

}  // namespace

FileCalls fileCallsOver(PosixCalls calls) {
    // One copy of the system calls, shared by every call below for the life of the table.
    const auto os = std::make_shared<const PosixCalls>(std::move(calls));
    FileCalls result;
    result.openExisting = [os](const std::string& name, FileHandle& handle) {
        return os->open(name, kReadWrite, handle);
    };
    result.createAlways = [os](const std::string& name, FileHandle& handle) {
        return os->open(name, kReadWrite | kCreate | kTruncate, handle);
    };
    result.createNew = [os](const std::string& name, FileHandle& handle) {
        return createLocked(*os, name, handle);
    };
    result.openReadOnly = [os](const std::string& name, FileHandle& handle) {
        return openReadOnly(*os, name, handle);
    };
    result.openForInput = [os](const std::string& name, FileHandle& handle) {
        return openReadOnly(*os, name, handle, 0);
    };
    result.standardInput = [os](FileHandle& handle) {
        handle = os->standardInput();
        return 0;
    };
    result.size = [os](FileHandle handle, std::uint64_t& size) {
        FileStatus status;
        if (const int code = os->fstat(handle, status); code != 0) {
            return code;
        }
        size = status.size;
        return 0;
    };
    result.identity = [os](FileHandle handle, FileIdentity& identity) {
        FileStatus status;
        if (const int code = os->fstat(handle, status); code != 0) {
            return code;
        }
        identity = status.identity;
        return 0;
    };
    result.modified = [os](FileHandle handle, std::uint64_t& time) {
        FileStatus status;
        if (const int code = os->fstat(handle, status); code != 0) {
            return code;
        }
        time = status.modified;
        return 0;
    };
    result.read = [os](FileHandle handle, void* buffer, std::size_t count, std::size_t& done) {
        return os->read(handle, buffer, count, done);
    };
    result.write = [os](FileHandle handle, const void* buffer, std::size_t count,
                        std::size_t& done) { return os->write(handle, buffer, count, done); };
    result.flush = [os](FileHandle handle) { return os->fsync(handle); };
    // Linux releases the descriptor even when close reports an error.
    result.close = [os](FileHandle handle) { return os->close(handle); };
    result.replace = [os](FileHandle handle, const std::string& replacement,
                          const std::string& replaced) {
        return replaceFile(*os, handle, replacement, replaced);
    };
    result.syncFolder = [os](const std::string& name) { return syncFolder(*os, name); };
    result.remove = [os](const std::string& name) { return os->unlink(name); };
    result.listFolder = [os](const std::string& folder, std::vector<std::string>& names) {
        return os->listFolder(folder, names);
    };
    result.isFolder = [os](const std::string& name) {
        FileStatus status;
        return os->stat(name, status) == 0 && status.kind == FileKind::kDirectory;
    };
    result.makeFolder = [os](const std::string& name) { return os->mkdir(name); };
    result.identityOf = [os](const std::string& name, FileIdentity& identity) {
        FileStatus status;
        if (const int code = os->stat(name, status); code != 0) {
            return code;
        }
        identity = status.identity;
        return 0;
    };
    result.isLink = [os](const std::string& name) {
        FileStatus status;
        return os->lstat(name, status) == 0 && status.kind == FileKind::kSymbolicLink;
    };
    result.isSpecialFile = [os](const std::string& name) {
        FileStatus status;
        return os->stat(name, status) == 0 && status.kind == FileKind::kOther;
    };
    result.renameOver = [os](const std::string& from, const std::string& to) {
        return os->rename(from, to);
    };
    result.moveNoReplace = [os](const std::string& from, const std::string& to) {
        return moveNoReplace(*os, from, to);
    };
    result.heldByWriter = [os](const std::string& name, bool& held) {
        return heldByWriter(*os, name, held);
    };
    result.writerLockState = [os](const std::string& name, bool& held) {
        return writerLockState(*os, name, held);
    };
    result.pause = [os](unsigned milliseconds) { os->sleep(milliseconds); };
    return result;
}

}  // namespace bank::posix
