// The memory file system's system calls (posix_calls.h), each one step where a crash may
// come: the layer's real POSIX logic runs over them. Names with one inode are hard links;
// a rename, link or unlink is durable at the folder's fsync, a file's data at its own.
#include <algorithm>

#include "bank/base/in_out_error.h"
#include "memory_file_system.h"

namespace bank::explorer {

// Fills a table of calls whose bodies work on shared state in memory: entries_ maps a stored name
// to an inode number, inodes_ holds the contents under those numbers, and open_ maps a handle to
// what it has open. A path call goes from name to inode through entries_ and a handle call through
// open_, so a handle keeps its file when the name is moved. Name changes go through change, and
// fsync turns the current state into one that a crash keeps. The lambdas capture this, so the
// table must not outlive the file system object.
posix::PosixCalls MemoryFileSystem::posixCalls() {
    using posix::FileKind;
    using posix::FileStatus;
    posix::PosixCalls calls;
    // Reads the live contents, not the durable copy, so size counts bytes that are not flushed
    // yet. Identity rests on the inode number alone, which makes two hard links of one file
    // compare equal.
    const auto statusOf = [this](std::size_t inode, FileStatus& status) {
        status.identity = {0, inode};
        status.kind = FileKind::kRegular;
        status.size = inodes_[inode].data.size();
        status.links = links(inode);
        status.modified = inodes_[inode].written;
        status.permissions = 0644;
    };
    // Shared by lstat and stat, which therefore give the same answer for a name. Folders sit in
    // the same map as files under a key that ends in a slash: a folder stored as old is found at
    // old/.
    const auto byName = [this, statusOf](const std::string& name, FileStatus& status) {
        if (isFolderNamed(name)) {
            status = {};
            status.identity = {0, entries_.at(stored(name) + "/")};
            status.kind = FileKind::kDirectory;
            return 0;
        }
        const auto entry = entries_.find(stored(name));
        if (entry == entries_.end()) {
            return io_code::kFileNotFound;
        }
        statusOf(entry->second, status);
        return 0;
    };
    calls.open = [this](const std::string& name, unsigned flags, FileHandle& handle) {
        // The folder flag is tested first and the other flags are then ignored, so this branch
        // opens a folder that exists and creates none.
        if ((flags & posix::kDirectory) != 0) {
            const std::string prefix = folderPrefix(name);
            return step("open folder" + (prefix.empty() ? "" : " " + prefix), [&] {
                if (!folderExists(prefix)) {
                    return io_code::kFileNotFound;
                }
                handle = nextHandle_++;
                // SIZE_MAX takes the place of an inode number and must not be used as an index
                // into inodes_; fstat and fsync test directory before they touch the inode. The
                // prefix is kept because fsync flushes by folder.
                open_[handle] = {SIZE_MAX, 0, false, false, false, threadProcessId(), true};
                open_[handle].folder = prefix;
                return 0;
            });
        }
        return step("open " + stored(name), [&] {
            return open(name, (flags & posix::kCreate) != 0, (flags & posix::kExclusive) != 0,
                        (flags & posix::kTruncate) != 0, (flags & posix::kReadWrite) != 0, handle);
        });
    };
    calls.close = [this](FileHandle handle) {
        // Erasing the record also drops a writer's lock taken through this handle, as writersLock
        // lives in it. A second close of the same handle gives kInvalidHandle.
        return step("close",
                    [&] { return open_.erase(handle) == 1 ? 0 : io_code::kInvalidHandle; });
    };
    calls.fstat = [this, statusOf](FileHandle handle, FileStatus& status) {
        return step("fstat", [&] {
            const auto file = open_.find(handle);
            if (file == open_.end()) {
                return io_code::kInvalidHandle;
            }
            if (file->second.directory) {
                status = {};
                status.kind = FileKind::kDirectory;
            } else {
                statusOf(file->second.inode, status);
            }
            return 0;
        });
    };
    calls.lstat = [this, byName](const std::string& name, FileStatus& status) {
        return step("lstat " + stored(name), [&] { return byName(name, status); });
    };
    calls.stat = [this, byName](const std::string& name, FileStatus& status) {
        return step("stat " + stored(name), [&] { return byName(name, status); });
    };
    const FileCalls plain = memoryCalls();
    calls.read = plain.read;
    calls.write = plain.write;
    calls.fsync = [this](FileHandle handle) {
        return step("fsync", [&] {
            const auto file = open_.find(handle);
            if (file == open_.end()) {
                return io_code::kInvalidHandle;
            }
            if (file->second.directory) {
                // The set failure is returned before makeFolderDurable, so a refused flush leaves
                // the folder's changes as easy to lose as before.
                if (folderFlushFailure_ != 0) {
                    return folderFlushFailure_;
                }
                makeFolderDurable(file->second.folder);
                return 0;
            }
            Inode& inode = inodes_[file->second.inode];
            // Copies the whole contents as they are now. With 10 bytes written, an fsync and 5
            // more bytes, the durable copy still has 10.
            inode.durable = inode.data;
            return 0;
        });
    };
    calls.lockForWriting = [this](FileHandle handle) {
        return step("lock", [&] {
            if (mode_ == ReplaceMode::kPosixWithoutLocks) {
                return io_code::kNotSupported;
            }
            const auto file = open_.find(handle);
            if (file == open_.end()) {
                return io_code::kInvalidHandle;
            }
            // The lock is looked up by inode, not by handle or name, so a second open through
            // another hard link meets it too.
            if (held(file->second.inode)) {
                return io_code::kLockViolation;
            }
            file->second.writersLock = true;
            return 0;
        });
    };
    calls.writeLocked = [this](FileHandle handle, bool& locked) {
        return step("query lock", [&] {
            if (mode_ == ReplaceMode::kPosixWithoutLocks) {
                return io_code::kNotSupported;
            }
            const auto file = open_.find(handle);
            if (file == open_.end()) {
                return io_code::kInvalidHandle;
            }
            locked = held(file->second.inode);
            return 0;
        });
    };
    // Takes no step of its own and must run inside the caller's. The taken target is tested before
    // the shared inode, so with replace false two names of one file give kFileExists, not the
    // quiet success.
    const auto rename = [this](const std::string& from, const std::string& to, bool replace) {
        const auto source = entries_.find(stored(from));
        if (source == entries_.end()) {
            return io_code::kFileNotFound;
        }
        const auto target = entries_.find(stored(to));
        if (target != entries_.end() && !replace) {
            return io_code::kFileExists;
        }
        if (target != entries_.end() && target->second == source->second) {
            return 0;  // two names of one file: rename(2) does nothing
        }
        // Called before change, while the entry still stands under its old name.
        touch(stored(from), "renamed");
        change({EntryChange::kRename, stored(from), stored(to), 0});
        return 0;
    };
    calls.rename = [this, rename](const std::string& from, const std::string& to) {
        return step("rename " + stored(from) + " to " + stored(to),
                    [&] { return rename(from, to, true); });
    };
    calls.renameNoReplace = [this, rename](const std::string& from, const std::string& to) {
        return step("renameat2 noreplace " + stored(from) + " to " + stored(to), [&] {
            // In this mode the call fails before it looks at either name, as renameat2 gives
            // EINVAL where a file system does not support the flag.
            if (mode_ == ReplaceMode::kPosixWithoutNoReplace) {
                return io_code::kInvalidParameter;
            }
            return rename(from, to, false);
        });
    };
    calls.link = [this](const std::string& from, const std::string& to) {
        return step("link " + stored(from) + " to " + stored(to), [&] {
            const auto source = entries_.find(stored(from));
            if (source == entries_.end()) {
                return io_code::kFileNotFound;
            }
            if (entries_.contains(stored(to))) {
                return io_code::kFileExists;
            }
            // The new name gets the source's inode number and no data is copied: if a is inode 3,
            // b becomes 3 too, and a write through one is seen through the other.
            change({EntryChange::kCreate, stored(to), {}, source->second});
            return 0;
        });
    };
    calls.unlink = [this](const std::string& name) {
        return step("unlink " + stored(name), [&] {
            // A folder's key ends in a slash, so unlinking a folder by its name also ends here
            // with kFileNotFound.
            if (!entries_.contains(stored(name))) {
                return io_code::kFileNotFound;
            }
            touch(stored(name), "removed");
            change({EntryChange::kRemove, stored(name), {}, 0});
            return 0;
        });
    };
    calls.lchown = [this](const std::string& name, std::uint32_t, std::uint32_t) {
        return step("lchown " + stored(name),
                    [&] { return entries_.contains(stored(name)) ? 0 : io_code::kFileNotFound; });
    };
    calls.chmod = [this](const std::string& name, std::uint32_t) {
        // Only the name is checked and the mode is dropped: a later stat still reports 0644.
        // lchown treats owner and group the same way.
        return step("chmod " + stored(name),
                    [&] { return entries_.contains(stored(name)) ? 0 : io_code::kFileNotFound; });
    };
    // A missing parent is ENOENT.
    calls.mkdir = [this](const std::string& name) {
        return step("mkdir " + stored(name),
                    [&] { return makeFolder(name, io_code::kFileNotFound); });
    };
    calls.standardInput = [] { return FileHandle{-1}; };
    calls.listFolder = plain.listFolder;
    calls.sleep = plain.pause;
    // Must stay last: it gets the finished table by reference, and an entry assigned after it
    // would overwrite the one it put in.
    if (fault_) {
        fault_(calls);
    }
    return calls;
}

}  // namespace bank::explorer
