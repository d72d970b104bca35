// The memory file system's Win32 calls (windows_calls.h), each one step where a crash may
// come: the layer's real Windows logic runs over them. An open, move or delete that an open
// handle does not share fails with a sharing violation; byte-range locks belong to a handle
// and go with it; ReplaceFileW is two moves, each a step; moves write through (every entry
// change so far is durable), a file's data is durable at FlushFileBuffers. There are no
// folders, links or reparse points in this file system: the flags that open them change
// nothing, and GetFullPathNameW gives the name as it is.
#include <algorithm>

#include "bank/base/in_out_error.h"
#include "memory_file_system.h"

namespace bank::explorer {
namespace {

using namespace bank::windows;

// Builds a table of Win32 calls over the same names, inodes and open handles that the POSIX table
// uses. Each open records its access and share flags in open_, and later opens, moves and deletes
// are judged against those records by sharingViolation and deleteShared. Both plain and replacing
// moves, and the two halves of ReplaceFileW, end in one shared move routine, which refuses before
// it changes anything and then makes the entries durable. Results are error codes, with 0 for
// success, and outputs are filled in only on success.
constexpr int kNotLocked = 158;                 // ERROR_NOT_LOCKED
constexpr int kUnableToMoveReplacement = 1176;  // ERROR_UNABLE_TO_MOVE_REPLACEMENT
constexpr std::uint32_t kAttributeNormal = 0x80;

// The byte after the last of a range; a range reaching past 2^64 - 1 ends there.
std::uint64_t endOf(std::uint64_t offset, std::uint64_t length) {
    // Compares by subtraction because the sum could wrap. Offset 100 with length 50 gives 150;
    // offset UINT64_MAX - 10 with length 50 gives UINT64_MAX, where a plain sum would wrap round
    // to 39.
    return length > UINT64_MAX - offset ? UINT64_MAX : offset + length;
}

// Serves only the step's label. Opening an existing file leaves the switch by break, so the last
// return covers it.
std::string dispositionName(Disposition disposition) {
    switch (disposition) {
        case Disposition::kCreateNew:
            return "CREATE_NEW";
        case Disposition::kCreateAlways:
            return "CREATE_ALWAYS";
        case Disposition::kOpenExisting:
            break;
    }
    return "OPEN_EXISTING";
}

}  // namespace

// Checks both ways against each open handle of the inode: what the new open asks must be shared by
// the handle, and what the handle was opened for must be shared by the new open. If a handle
// shares reading only, an open for writing conflicts by the first test; if a handle has write
// access, a reader that does not share writing conflicts by the second.
bool MemoryFileSystem::sharingViolation(std::size_t inode, unsigned access, unsigned share) const {
    // Reading attributes alone neither needs nor denies sharing.
    const auto conflicts = [](unsigned asked, unsigned shared) {
        return ((asked & kGenericRead) != 0 && (shared & kShareRead) == 0) ||
               ((asked & kGenericWrite) != 0 && (shared & kShareWrite) == 0) ||
               ((asked & kDelete) != 0 && (shared & kShareDelete) == 0);
    };
    return std::any_of(open_.begin(), open_.end(), [&](const auto& entry) {
        const OpenFile& file = entry.second;
        return !file.directory && file.inode == inode &&
               (conflicts(access, file.share) || conflicts(file.access, share));
    });
}

// Asks for delete access while sharing everything itself, so the answer depends only on what the
// open handles share. One handle opened without kShareDelete is enough to make it false. Moves,
// deletes and replacements ask this before they change a name.
bool MemoryFileSystem::deleteShared(std::size_t inode) const {
    return !sharingViolation(inode, kDelete, kShareAll);
}

WindowsCalls MemoryFileSystem::windowsCalls() {
    WindowsCalls calls;
    // Gives null for an unknown or closed handle, which callers turn into kInvalidHandle. The
    // pointer goes into open_, so it is fetched anew inside each step and not kept past it.
    const auto openFile = [this](FileHandle handle) -> OpenFile* {
        const auto file = open_.find(handle);
        return file == open_.end() ? nullptr : &file->second;
    };
    calls.createFile = [this](const std::string& name, unsigned access, unsigned share,
                              Disposition disposition, unsigned, FileHandle& handle) {
        return step("CreateFileW " + stored(name) + " " + dispositionName(disposition), [&] {
            const std::string entry = stored(name);
            auto found = entries_.find(entry);
            const bool created = found == entries_.end();
            if (created) {
                if (disposition == Disposition::kOpenExisting) {
                    return io_code::kFileNotFound;
                }
                // The inode is added before its name, so that the entry made next points at a
                // number that exists: with 4 inodes so far, the new one is number 4.
                inodes_.push_back({{}, {}, now()});
                change({EntryChange::kCreate, entry, {}, inodes_.size() - 1});
                // Looked up again because found was end() before the entry was made, and the code
                // below reads the inode through it.
                found = entries_.find(entry);
                if (disposition == Disposition::kCreateNew) {
                    takeOwnership(entry);  // a writer's new temporary file
                }
            } else if (disposition == Disposition::kCreateNew) {
                // Comes before the sharing test, so creating a taken name reports that it exists
                // even when another handle would also refuse the open.
                return io_code::kFileExists;
            } else if (sharingViolation(found->second, access, share)) {
                return io_code::kSharingViolation;
            }
            // True only if bytes are really thrown away. Cutting a 10-byte file sets it, while
            // cutting an empty one does not, though its write time still moves on.
            bool cut = false;
            if (disposition == Disposition::kCreateAlways && !created) {
                cut = !inodes_[found->second].data.empty();
                touch(entry, "cut");
                inodes_[found->second].data.clear();
                inodes_[found->second].written = now();
            }
            handle = nextHandle_++;
            OpenFile file{found->second, 0, (access & kGenericWrite) != 0};
            file.sharesDelete = (share & kShareDelete) != 0;
            file.process = threadProcessId();
            // Access and share are kept as they were asked for, since sharingViolation compares
            // them with each later open of this inode.
            file.access = access;
            file.share = share;
            file.inPlace = writesInPlace(entry, file.writable);
            if (cut) {
                // Reached for CREATE_ALWAYS over a file with contents: the cut itself already
                // changed the file, before any write through the new handle.
                noteInPlace(file, entry);
            }
            open_[handle] = file;
            return 0;
        });
    };
    calls.closeHandle = [this](FileHandle handle) {
        return step("CloseHandle",
                    [&] { return open_.erase(handle) == 1 ? 0 : io_code::kInvalidHandle; });
    };
    calls.lockFileEx = [this, openFile](FileHandle handle, unsigned, std::uint64_t offset,
                                        std::uint64_t length) {
        return step("LockFileEx", [&] {
            OpenFile* const file = openFile(handle);
            if (file == nullptr) {
                return io_code::kInvalidHandle;
            }
            const std::uint64_t end = endOf(offset, length);
            // Exclusive locks only, and the layer never waits for one: any overlap fails.
            for (const auto& [other, held] : open_) {
                if (held.inode != file->inode) {
                    continue;
                }
                for (const auto& [from, to] : held.locks) {
                    // Ranges run from the first byte up to, but not including, the end. With 0 to
                    // 10 locked, a request at 10 for 5 bytes passes, as 10 < 10 is false; a
                    // request at 9 for 5 bytes fails, as 0 < 14 and 9 < 10.
                    if (from < end && offset < to) {
                        return io_code::kLockViolation;
                    }
                }
            }
            file->locks.emplace_back(offset, end);
            return 0;
        });
    };
    calls.unlockFileEx = [this, openFile](FileHandle handle, std::uint64_t offset,
                                          std::uint64_t length) {
        return step("UnlockFileEx", [&] {
            OpenFile* const file = openFile(handle);
            if (file == nullptr) {
                return io_code::kInvalidHandle;
            }
            // The range must match a held lock exactly. After locking offset 0 for 10 bytes,
            // unlocking offset 0 for 5 gives kNotLocked and the lock stays. Both calls use endOf,
            // so a range clipped at the top still matches itself.
            const auto lock = std::find(file->locks.begin(), file->locks.end(),
                                        std::pair{offset, endOf(offset, length)});
            if (lock == file->locks.end()) {
                return kNotLocked;
            }
            file->locks.erase(lock);
            return 0;
        });
    };
    calls.getFileInformationByHandle = [this, openFile](FileHandle handle,
                                                        FileInformation& information) {
        return step("GetFileInformationByHandle", [&] {
            const OpenFile* const file = openFile(handle);
            if (file == nullptr) {
                return io_code::kInvalidHandle;
            }
            // The first field is the same for each file, so it is the inode number that tells two
            // files apart.
            information = {0, file->inode, static_cast<std::uint32_t>(links(file->inode)),
                           kAttributeNormal};
            return 0;
        });
    };
    calls.getFileSizeEx = [this, openFile](FileHandle handle, std::uint64_t& size) {
        return step("GetFileSizeEx", [&] {
            const OpenFile* const file = openFile(handle);
            if (file == nullptr) {
                return io_code::kInvalidHandle;
            }
            size = inodes_[file->inode].data.size();
            return 0;
        });
    };
    calls.getFileTime = [this, openFile](FileHandle handle, std::uint64_t& lastWrite) {
        return step("GetFileTime", [&] {
            const OpenFile* const file = openFile(handle);
            if (file == nullptr) {
                return io_code::kInvalidHandle;
            }
            lastWrite = inodes_[file->inode].written;
            return 0;
        });
    };
    const FileCalls plain = memoryCalls();
    calls.readFile = plain.read;
    calls.writeFile = plain.write;
    // Read, write and flush come from the plain calls, so both tables work on the same contents
    // and handles.
    calls.flushFileBuffers = plain.flush;
    calls.getFileAttributes = [this](const std::string& name, std::uint32_t& attributes) {
        return step("GetFileAttributesW " + stored(name), [&] {
            if (isFolderNamed(name)) {
                attributes = kAttributeDirectory;
                return 0;
            }
            if (!entries_.contains(stored(name))) {
                return io_code::kFileNotFound;
            }
            attributes = kAttributeNormal;
            return 0;
        });
    };
    calls.getFullPathName = [](const std::string& name, std::string& full) {
        full = name;
        return 0;
    };
    // Moves the file at `from` to the free name `to`, written through: with it, every entry
    // change so far is durable.
    const auto move = [this](const std::string& from, const std::string& to, int taken,
                             int shared) {
        // Takes names already in stored form and must run inside a caller's step. The caller
        // chooses the codes for a taken name and for a refused move, so that each Win32 call can
        // report its own; a missing source gives kFileNotFound for all of them.
        const auto source = entries_.find(from);
        if (source == entries_.end()) {
            return io_code::kFileNotFound;
        }
        if (entries_.contains(to)) {
            return taken;
        }
        // The last test before anything changes: a refusal here or above leaves both names as they
        // were.
        if (!deleteShared(source->second) || moveBlocked(to)) {
            return shared;
        }
        touch(from, "moved");
        change({EntryChange::kRename, from, to, 0});
        // Has to follow change, or the move itself would not be among the entries made durable.
        makeEntriesDurable();
        takeOwnership(to);
        return 0;
    };
    calls.moveFileWriteThrough = [this, move](const std::string& from, const std::string& to) {
        return step("MoveFileExW " + stored(from) + " to " + stored(to), [&] {
            return move(stored(from), stored(to), io_code::kAlreadyExists,
                        io_code::kSharingViolation);
        });
    };
    calls.moveFileReplacing = [this, move](const std::string& from, const std::string& to) {
        return step("MoveFileExW replacing " + stored(from) + " to " + stored(to), [&] {
            // The taken name is cleared first because move refuses a target that exists. Both
            // happen in one step, so no crash point falls between them. A target held open gives
            // kAccessDenied, a source held open kSharingViolation.
            if (const auto taken = entries_.find(stored(to)); taken != entries_.end()) {
                if (!deleteShared(taken->second)) {
                    return io_code::kAccessDenied;
                }
                change({EntryChange::kRemove, stored(to), {}, 0});
            }
            return move(stored(from), stored(to), io_code::kAlreadyExists,
                        io_code::kSharingViolation);
        });
    };
    calls.createDirectory = [this](const std::string& name) {
        // A missing parent is reported as kPathNotFound here, where the POSIX mkdir gives
        // kFileNotFound for the same case.
        return step("CreateDirectoryW " + stored(name),
                    [&] { return makeFolder(name, io_code::kPathNotFound); });
    };
    calls.deleteFile = [this](const std::string& name) {
        return step("DeleteFileW " + stored(name), [&] {
            const auto entry = entries_.find(stored(name));
            if (entry == entries_.end()) {
                return io_code::kFileNotFound;
            }
            if (!deleteShared(entry->second)) {
                return io_code::kSharingViolation;
            }
            touch(entry->first, "removed");
            // Unlike move, this does not call makeEntriesDurable, so the removal is not written
            // through by the delete itself.
            change({EntryChange::kRemove, entry->first, {}, 0});
            return 0;
        });
    };
    // The old file to the backup name, then the new one to the old one's name: two steps,
    // with a crash or another process possible between them. Each fails as documented: the
    // first leaves both files under their names, the second the old one under the backup's.
    calls.replaceFile = [this, move](const std::string& replaced, const std::string& replacement,
                                     const std::string& backup) {
        // Traced with a.dat replaced by a.tmp and a.bak as the backup: after the first step the
        // old contents are at a.bak and a.dat is free; after the second the new contents are at
        // a.dat and a.tmp is gone.
        const std::string oldName = stored(replaced);
        const std::string newName = stored(replacement);
        const std::string backupName = stored(backup);
        const int code = step("ReplaceFileW: move " + oldName + " to " + backupName, [&] {
            const auto old = entries_.find(oldName);
            const auto fresh = entries_.find(newName);
            // Both files must be there before either is moved; otherwise the old file would leave
            // its name with nothing to take its place.
            if (old == entries_.end() || fresh == entries_.end()) {
                return io_code::kFileNotFound;
            }
            // The replacement is tested first, so if both files are held open the caller sees
            // kUnableToMoveReplacement.
            if (!deleteShared(fresh->second)) {
                return kUnableToMoveReplacement;
            }
            if (!deleteShared(old->second)) {
                return io_code::kUnableToRemoveReplaced;
            }
            if (const auto taken = entries_.find(backupName); taken != entries_.end()) {
                if (!deleteShared(taken->second)) {
                    return io_code::kUnableToRemoveReplaced;
                }
                change({EntryChange::kRemove, backupName, {}, 0});  // a backup is overwritten
            }
            // Both refusals get the code that tells the caller the replaced file still has its own
            // name.
            return move(oldName, backupName, io_code::kUnableToRemoveReplaced,
                        io_code::kUnableToRemoveReplaced);
        });
        // The second step relies on the old name being free, so it is not tried unless the first
        // succeeded.
        if (code != 0) {
            return code;
        }
        return step("ReplaceFileW: move " + newName + " to " + oldName, [&] {
            // Any failure becomes this one code, even a replacement that vanished between the
            // steps, because what the caller must know is that the old file now sits under the
            // backup name.
            return move(newName, oldName, io_code::kUnableToMoveReplacement2,
                        io_code::kUnableToMoveReplacement2) == 0
                       ? 0
                       : io_code::kUnableToMoveReplacement2;
        });
    };
    calls.standardInput = plain.standardInput;
    calls.listFolder = plain.listFolder;
    calls.sleep = plain.pause;
    // Runs once every entry is set, so a replacement it makes is the one the caller gets.
    if (windowsFault_) {
        windowsFault_(calls);
    }
    return calls;
}

}  // namespace bank::explorer
