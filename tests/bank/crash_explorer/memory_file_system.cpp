/*
 * Keeps a folder in memory and answers file calls from it, so that a run can be stopped after a
 * chosen step and the disks that a crash could leave can be listed. Names map to numbered inodes.
 * An inode holds its bytes as written and as last flushed, and a name change takes effect at once
 * but waits in a queue until a flush makes it durable. Calls pass through enter() and leave(),
 * which run the hook, count the steps and let nothing more happen once the crash point is reached.
 * crashDisks() combines the queued name changes with the un-flushed bytes into possible disks. The
 * replace mode selects either the call table built here or one of the platform layers over
 * simulated system calls.
 */
#include "memory_file_system.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "bank/files/posix_file_calls.h"
#include "bank/files/windows_file_calls.h"
#include "bank/base/in_out_error.h"
#include "bank/files/replace_recovery.h"

namespace bank::explorer {
namespace {

// What every call answers once the process has crashed: nothing it asks for happens.
constexpr int kCrashedCode = 1117;
// Windows' code for a replace that moved the old file away but could not move the new one
// into place.
constexpr int kUnableToMoveReplacement2 = 1177;
// More unknowns than this in one crash would make the states too many to try.
constexpr std::size_t kMaxUnknowns = 20;

// The process that the current thread plays. Each thread has its own value, so two threads can act
// as two processes on one file system. While it is empty, names are stored and shown without any
// translation.
thread_local std::optional<std::uint32_t> threadProcess;

// The test program's own id, asked once: every name the layer passes is translated with it,
// and the explorer never forks.
std::uint32_t realProcessId() {
    static const std::uint32_t id = currentProcessId();
    return id;
}

bool separator(char c) {
    return c == '/' || c == '\\';
}

// `path` relative to the bank's folder: its folders as components, "." and ".." resolved,
// "../" before a name outside it. A path from the root (or a drive) stays as it is: no
// file of this file system lies there.
std::string relativeToBank(const std::string& path) {
    // The test for a drive looks at the second character alone, so "C:/x" and "C:x" both come back
    // unchanged. So does an empty path.
    if (path.empty() || separator(path[0]) || (path.size() >= 2 && path[1] == ':')) {
        return path;
    }
    std::vector<std::string> parts;
    std::size_t at = 0;
    // The bound is inclusive, so a path that ends in a separator gives one last empty part, which
    // is dropped below. Moving to end + 1 ends the loop, because end never passes path.size().
    while (at <= path.size()) {
        std::size_t end = at;
        while (end < path.size() && !separator(path[end])) {
            ++end;
        }
        const std::string part = path.substr(at, end - at);
        // A ".." takes back the component before it, unless there is none or that one is itself a
        // ".." that could not be resolved. So "a/../b" becomes "b", while "../b" keeps both parts.
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string result;
    // Only a path whose first component is kFolder lies in the bank, and that component is then
    // left out. kFolder + "/old/../dane500.dat" gives "dane500.dat", kFolder alone gives "", and
    // "other/x" gives "../other/x".
    const bool inBank = !parts.empty() && parts.front() == kFolder;
    if (!inBank) {
        result = "..";
    }
    for (std::size_t i = inBank ? 1 : 0; i < parts.size(); ++i) {
        result += (result.empty() ? "" : "/") + parts[i];
    }
    return result;
}

// The folder part of a stored name, with its last separator ("" for the bank's own files).
std::string folderOf(const std::string& name) {
    // The separator stays on, so the result can be compared with a folder's own entry and used as
    // a prefix: "old/dane500.dat" gives "old/".
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A folder's own entry ends in '/': "old/" is the folder "old" inside the bank's.
bool isFolderEntry(const std::string& name) {
    return name.ends_with('/');
}

// The folder that holds the entry `name`, a folder's own entry included.
std::string parentOf(const std::string& name) {
    // The final '/' has to go first, or a folder would count as its own parent: "old/" is in "",
    // not in "old/", and "old/new/" is in "old/". The walk up the folders in crashDisks() ends
    // because of this.
    return folderOf(isFolderEntry(name) ? name.substr(0, name.size() - 1) : name);
}

// `name` with the process id `from` after the temporary marker swapped for `to`.
std::string swapProcessId(const std::string& name, std::uint32_t from, std::uint32_t to) {
    const std::string marker = ".~qr" + std::to_string(from);
    const std::size_t at = name.find(marker);
    if (at == std::string::npos) {
        return name;
    }
    const std::size_t end = at + marker.size();
    // A digit after the match means that the id is a longer one. When swapping 700, ".~qr7001"
    // belongs to process 7001 and must stay as it is.
    if (end < name.size() && name[end] >= '0' && name[end] <= '9') {
        return name;
    }
    return name.substr(0, at) + ".~qr" + std::to_string(to) + name.substr(end);
}

}  // namespace

std::optional<std::uint32_t> threadProcessId() {
    return threadProcess;
}

// Puts the played process's id into free text that may hold several temporary names, where
// stored() handles a single path. Without a played process the text comes back unchanged.
std::string asStored(const std::string& text) {
    if (!threadProcess) {
        return text;
    }
    std::string result = text;
    // One swap changes one marker, so it is repeated until the text stays the same. With real id 5
    // and played id 70001, "a.~qr5 to b.~qr5" takes two swaps, and a third pass finds nothing and
    // ends the loop.
    for (std::string swapped = swapProcessId(result, realProcessId(), *threadProcess);
         swapped != result; swapped = swapProcessId(result, realProcessId(), *threadProcess)) {
        result = swapped;
    }
    return result;
}

// Remembers the process played before, so scopes can be nested on one thread. The check comes
// before the assignment: when it throws, the destructor does not run, and the thread still plays
// what it did. With equal ids the swaps between real and played names would change nothing.
ProcessScope::ProcessScope(std::uint32_t processId) : saved_(threadProcess) {
    if (processId == realProcessId()) {
        throw std::logic_error("a test process id must differ from the real one");
    }
    threadProcess = processId;
}

ProcessScope::~ProcessScope() {
    threadProcess = saved_;
}

// Gives each name an inode of its own and a write time of 0, since a FolderImage knows only names
// and bytes. Names that share one file can be given only through a DiskImage.
DiskImage diskOf(const FolderImage& folder) {
    DiskImage disk;
    std::size_t inode = 0;
    for (const auto& [name, bytes] : folder) {
        disk[name] = {bytes, 0, inode++};
    }
    return disk;
}

// Drops the write times and the inode numbers, so two disks that differ only in these become the
// same folder. crashImages() has to remove such duplicates.
FolderImage folderOf(const DiskImage& disk) {
    FolderImage folder;
    for (const auto& [name, file] : disk) {
        folder[name] = file.bytes;
    }
    return folder;
}

MemoryFileSystem::MemoryFileSystem(const FolderImage& start, ReplaceMode mode)
    : MemoryFileSystem(diskOf(start), mode) {}

MemoryFileSystem::MemoryFileSystem(const DiskImage& start, ReplaceMode mode) : mode_(mode) {
    std::map<std::size_t, std::size_t> inodeOf;
    for (const auto& [name, file] : start) {
        // Names with the same inode number in the start image share one inode here too, so a write
        // through one name shows under the other. The start image's numbers need not be dense;
        // they are mapped to positions in inodes_.
        const auto [at, fresh] = inodeOf.try_emplace(file.inode, inodes_.size());
        if (fresh) {
            // The bytes go in twice, as written and as flushed: the start image counts as wholly
            // durable, like the copy of the entries below.
            inodes_.push_back({file.bytes, file.bytes, file.written});
        }
        entries_[name] = at->second;
        // Starts the clock after the latest write in the image, so later writes get later times.
        // Files written at 3 and 7 give a base of 8.
        clockBase_ = std::max(clockBase_, file.written + 1);
    }
    durableEntries_ = entries_;
}

// Ends the claim of a finished or dead process on its temporary files. From then on touch() does
// not report others that move, cut or remove them under the simulated Windows system calls.
void MemoryFileSystem::processEnded(std::uint32_t processId) {
    std::erase_if(writerFiles_, [processId](const auto& file) { return file.second == processId; });
}

// Decides by the name that the file has now: with the current process's temporary marker it
// belongs to that process's live writer, with any other name it belongs to nobody. A temporary
// file that has taken a level's name thus stops counting as a writer's. A name without an entry is
// ignored.
void MemoryFileSystem::takeOwnership(const std::string& name) {
    const auto entry = entries_.find(name);
    if (entry == entries_.end()) {
        return;
    }
    if (threadProcess && name.find(".~qr" + std::to_string(*threadProcess)) != std::string::npos) {
        writerFiles_[entry->second] = *threadProcess;
    } else {
        writerFiles_.erase(entry->second);
    }
}

// Sets a file's write time for a test. The name must be a stored one that exists, since at()
// throws otherwise.
void MemoryFileSystem::setWritten(const std::string& name, std::uint64_t time) {
    inodes_.at(entries_.at(name)).written = time;
    // A time at or past the clock moves the clock on, so the next write is still later than this
    // one. After 10 steps, a time of 50 sets the base to 41, and 41 + 10 is 51.
    if (time >= now()) {
        clockBase_ = time + 1 - steps_;
    }
}

std::size_t MemoryFileSystem::links(std::size_t inode) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [inode](const auto& entry) { return entry.second == inode; }));
}

// Records that the current process is about to change a file which another process's live writer
// holds. It finds the file by name, so callers use it before they rename or remove the entry;
// afterwards the name would be gone and nothing would be noted. It only records and never refuses
// the call.
void MemoryFileSystem::touch(const std::string& name, const std::string& what) {
    const auto entry = entries_.find(name);
    if (entry == entries_.end()) {
        return;
    }
    const std::string actor =
        "process " + (threadProcess ? std::to_string(*threadProcess) : std::string("?"));
    // In this mode ownership comes from writerFiles_, which takeOwnership() fills, and not from
    // open handles. A file can therefore count as held while no handle is open on it.
    if (mode_ == ReplaceMode::kWindowsSystemCalls) {
        const auto writer = writerFiles_.find(entry->second);
        if (writer != writerFiles_.end() && writer->second != threadProcess) {
            touches_.push_back(actor + " " + what + " " + name + ", which the live writer " +
                               std::to_string(writer->second) + " holds");
        }
        return;
    }
    for (const auto& [handle, file] : open_) {
        // Without locks a live writer is known by the file it created and holds open.
        const bool writers =
            file.writersLock || (mode_ == ReplaceMode::kPosixWithoutLocks && file.created);
        if (file.inode == entry->second && writers && file.process != threadProcess) {
            touches_.push_back(
                "process " + (threadProcess ? std::to_string(*threadProcess) : std::string("?")) +
                " " + what + " " + name + ", which the live writer " +
                (file.process ? std::to_string(*file.process) : std::string("?")) + " holds");
            // One record for a call is enough, even when several handles hold the file.
            return;
        }
    }
}

// Tells whether a handle could overwrite a level's content directly instead of through a temporary
// file. The folder is cut off first, so "old/dane500.dat" counts as well, while "dane500.dat.~qr5"
// and handles opened for reading do not.
bool MemoryFileSystem::writesInPlace(const std::string& name, bool writable) {
    // A level's file, "dane<amount>.dat"; its temporary names end otherwise.
    const std::string file = name.substr(folderOf(name).size());
    return writable && file.starts_with("dane") && file.ends_with(".dat");
}

void MemoryFileSystem::noteInPlace(OpenFile& file, const std::string& name) {
    if (!file.inPlace) {
        return;
    }
    // Clearing the flag before the report limits a handle to one report, however many writes
    // follow. The loop in the write call also ends by it.
    file.inPlace = false;
    inPlaceRewrites_.push_back("process " +
                               (threadProcess ? std::to_string(*threadProcess) : std::string("?")) +
                               " rewrote " + name + " in place");
}

// Runs one call as one step. After the crash the body is not run at all, so output arguments keep
// what the caller put there.
int MemoryFileSystem::step(const std::string& what, const std::function<int()>& body) {
    if (!enter()) {
        return kCrashedCode;
    }
    const int code = body();
    leave(what + " -> " + std::to_string(code));
    return code;
}

// The hook runs before crashed_ is read, so a crash that happens while the hook runs still stops
// this call. A true result must be followed by leave(), or the step is missing from the count and
// the trace.
bool MemoryFileSystem::enter() {
    if (hook_) {
        hook_();
    }
    return !crashed_;
}

void MemoryFileSystem::leave(const std::string& what) {
    trace_.push_back(what);
    ++steps_;
    // The step that reaches the limit has already taken effect. With crashAfter_ at 3, the third
    // step is done and the fourth call is the first to be refused.
    if (steps_ == crashAfter_) {
        crashed_ = true;
    }
}

// Turns a caller's path into the key used in entries_: relative to the bank, and with the played
// process's id in place of the real one. Looking up a raw path would miss the entry. shown() goes
// the other way for names handed back.
std::string MemoryFileSystem::stored(const std::string& path) const {
    const std::string name = relativeToBank(path);
    return threadProcess ? swapProcessId(name, realProcessId(), *threadProcess) : name;
}

// Gives the prefix shared by the names in a folder. kFolder gives "", kFolder + "/old" gives
// "old/", and an empty path means the current folder, which is the bank's parent, "../".
std::string MemoryFileSystem::folderPrefix(const std::string& path) {
    const std::string folder = relativeToBank(path.empty() ? "." : path);
    return folder.empty() ? folder : folder + "/";
}

// The bank's folder and its parent exist without an entry. Any other folder exists through its own
// entry "old/" or through a file in it, so a start image may name "old/dane500.dat" without
// listing "old/".
bool MemoryFileSystem::folderExists(const std::string& prefix) const {
    return prefix.empty() || prefix == "../" ||
           std::any_of(entries_.begin(), entries_.end(),
                       [&prefix](const auto& entry) { return entry.first.starts_with(prefix); });
}

std::string MemoryFileSystem::shown(const std::string& name) const {
    return threadProcess ? swapProcessId(name, *threadProcess, realProcessId()) : name;
}

// Plays one change on a table of names: the live one in change(), the durable one at a flush, or a
// candidate table in crashDisks(). In the last two the table may lack earlier changes, so a
// missing source has to be accepted here.
void MemoryFileSystem::apply(const EntryChange& change, Entries& entries) {
    switch (change.kind) {
        case EntryChange::kCreate:
            entries[change.name] = change.inode;
            break;
        case EntryChange::kRename: {
            const auto from = entries.find(change.name);
            if (from == entries.end()) {
                break;  // its source never became durable: the rename cannot have either
            }
            const std::size_t inode = from->second;
            entries.erase(from);
            // Assigning replaces any entry of that name, which is how a rename overwrites. The
            // inode number is read before the erase, because the erase ends the iterator's life.
            entries[change.to] = inode;
            break;
        }
        case EntryChange::kRemove:
            entries.erase(change.name);
            break;
    }
}

// Makes a change visible to later calls at once but leaves its survival open until a flush. It is
// applied before it is moved into the queue, since a moved-from change no longer has reliable
// names.
void MemoryFileSystem::change(EntryChange change) {
    apply(change, entries_);
    pending_.push_back(std::move(change));
}

// Settles the names in all folders at once, for moves that write through. The queue must be
// emptied with it, or crashDisks() would play the same changes again on the durable table. File
// contents are not made durable here.
void MemoryFileSystem::makeEntriesDurable() {
    durableEntries_ = entries_;
    pending_.clear();
}

// Settles only the changes in one folder and leaves the others open. A folder's own entry belongs
// to its parent, so flushing "old/" makes the files in it durable but not "old/" itself.
void MemoryFileSystem::makeFolderDurable(const std::string& prefix) {
    // A rename between two folders is one change, durable at the flush of either.
    std::erase_if(pending_, [&](const EntryChange& change) {
        const bool inFolder = parentOf(change.name) == prefix ||
                              (change.kind == EntryChange::kRename && parentOf(change.to) == prefix);
        if (inFolder) {
            apply(change, durableEntries_);
        }
        return inFolder;
    });
}

// Adds a folder as an entry ending in '/' with an empty inode. A file or a folder of that name is
// in the way alike. missingParent is the code that the caller wants when the parent folder does
// not exist.
int MemoryFileSystem::makeFolder(const std::string& path, int missingParent) {
    const std::string name = stored(path);
    const bool windows =
        mode_ == ReplaceMode::kWindowsTwoMoves || mode_ == ReplaceMode::kWindowsSystemCalls;
    if (entries_.contains(name) || entries_.contains(name + "/")) {
        // ERROR_ALREADY_EXISTS; EEXIST
        return windows ? io_code::kAlreadyExists : io_code::kFileExists;
    }
    if (!folderExists(folderOf(name))) {
        return missingParent;
    }
    inodes_.push_back({{}, {}, now()});
    change({EntryChange::kCreate, name + "/", {}, inodes_.size() - 1});
    // Remembered so that crashDisks() can tell a folder made during the run, whose entry may be
    // lost, from one that was there at the start.
    madeFolders_.insert(name + "/");
    if (windows) {
        makeEntriesDurable();  // CreateDirectoryW writes through
    }
    return 0;
}

bool MemoryFileSystem::isFolderNamed(const std::string& path) const {
    return entries_.contains(stored(path) + "/");
}

// Serves all the ways to open a file. On an existing file, exclusive is looked at before truncate,
// so an exclusive open fails without changing it. handle is set only when the open succeeds.
int MemoryFileSystem::open(const std::string& path, bool create, bool exclusive, bool truncate,
                           bool writable, FileHandle& handle) {
    const std::string name = stored(path);
    auto entry = entries_.find(name);
    bool cut = false;
    if (entry == entries_.end()) {
        if (!create) {
            return io_code::kFileNotFound;
        }
        if (!folderExists(folderOf(name))) {
            return io_code::kPathNotFound;
        }
        // The new inode has no flushed bytes, so a crash can leave the name with 0 bytes until its
        // content is flushed, even when the entry is already durable.
        inodes_.push_back({{}, {}, now()});
        change({EntryChange::kCreate, name, {}, inodes_.size() - 1});
        entry = entries_.find(name);
    } else if (exclusive) {
        return io_code::kFileExists;
    } else if (truncate) {
        // Cutting a file that is already empty loses nothing and is not reported as a rewrite. The
        // result is kept because the report needs the handle, which does not exist yet. Only the
        // written bytes are cleared; the flushed ones stay, so a crash can still bring the old
        // content back.
        cut = !inodes_[entry->second].data.empty();
        touch(name, "cut");
        inodes_[entry->second].data.clear();
        inodes_[entry->second].written = now();
    }
    handle = nextHandle_++;
    // Only a writer's new temporary file is created exclusively: it carries the lock (with
    // the system calls, its own fcntl does).
    open_[handle] = {entry->second, 0, writable, exclusive && !systemCalls(), false, threadProcess};
    open_[handle].created = exclusive;
    open_[handle].inPlace = writesInPlace(name, writable);
    if (cut) {
        noteInPlace(open_[handle], name);
    }
    return 0;
}

bool MemoryFileSystem::held(std::size_t inode) const {
    return std::any_of(open_.begin(), open_.end(), [inode](const auto& file) {
        return file.second.inode == inode && file.second.writersLock;
    });
}

// A narrower question than held(): a lock that shares deletion marks the file as a writer's but
// does not stop a rename or a removal. The hold on the old level file during a replace is of this
// kind.
bool MemoryFileSystem::deleteBlocked(std::size_t inode) const {
    return std::any_of(open_.begin(), open_.end(), [inode](const auto& file) {
        return file.second.inode == inode && file.second.writersLock && !file.second.sharesDelete;
    });
}

int MemoryFileSystem::replacePosix(const std::string& from, const std::string& to) {
    if (!entries_.contains(from)) {
        return io_code::kFileNotFound;
    }
    change({EntryChange::kRename, from, to, 0});
    return 0;
}

// Answers whether a planned refusal is due and uses it up. With blockedMoves_ at 2, the first two
// asks for blockedName_ are refused and the third goes through. Because asking has this effect,
// callers put it last in their conditions.
bool MemoryFileSystem::moveBlocked(const std::string& target) {
    if (target != blockedName_ || blockedMoves_ == 0) {
        return false;
    }
    --blockedMoves_;
    return true;
}

// A move that never overwrites: renameat2(RENAME_NOREPLACE), durable at the folder's flush;
// MoveFileExW written through, refused for a file held without delete sharing.
int MemoryFileSystem::moveNoReplace(const std::string& from, const std::string& to) {
    const auto source = entries_.find(from);
    if (source == entries_.end()) {
        return io_code::kFileNotFound;
    }
    if (entries_.contains(to)) {
        return mode_ == ReplaceMode::kWindowsTwoMoves ? io_code::kAlreadyExists
                                                      : io_code::kFileExists;
    }
    // Comes after the checks of both names, so a move that fails for another reason does not use
    // up a planned refusal. The sharing test applies to the two-move mode only, the planned
    // refusal to whichever mode gets here.
    if ((mode_ == ReplaceMode::kWindowsTwoMoves && deleteBlocked(source->second)) ||
        moveBlocked(to)) {
        return io_code::kSharingViolation;
    }
    touch(from, "moved");
    change({EntryChange::kRename, from, to, 0});
    if (mode_ == ReplaceMode::kWindowsTwoMoves) {
        makeEntriesDurable();
    }
    return 0;
}

// Replaces a file in separate steps: the old one moves to a backup name, the new one takes its
// name, and the backup is deleted. Between the two moves the level's name does not exist, which is
// a state that a crash can leave. It takes over levelLock and drops it on every return.
int MemoryFileSystem::replaceWindows(const std::string& from, const std::string& to,
                                     FileHandle levelLock) {
    // The writer's hold on the old file ends with the replace, before the backup's deletion.
    struct Unlock {
        MemoryFileSystem& files;
        FileHandle handle;
        // Covers the early returns. On the successful path the hold is already gone, and erasing a
        // missing key does nothing.
        ~Unlock() { files.open_.erase(handle); }
    } unlock{*this, levelLock};
    // Each part below is a step of its own, where a crash or another writer may come.
    const auto step = [this](const std::string& what, const std::function<int()>& part) {
        if (!enter()) {
            return kCrashedCode;
        }
        const int code = part();
        leave(what + " -> " + std::to_string(code));
        return code;
    };
    // move and remove take names as the caller writes them and translate them with stored(),
    // because recoverHalfDoneReplace() is given from, to and backup in that form.
    const auto move = [&](const std::string& source, const std::string& target) {
        return step("move " + stored(source) + " to " + stored(target),
                    [&] { return moveNoReplace(stored(source), stored(target)); });
    };
    const auto remove = [&](const std::string& name) {
        return step("delete " + stored(name), [&] {
            const auto entry = entries_.find(stored(name));
            if (entry == entries_.end()) {
                return io_code::kFileNotFound;
            }
            if (deleteBlocked(entry->second)) {
                return io_code::kSharingViolation;
            }
            change({EntryChange::kRemove, stored(name), {}, 0});
            return 0;
        });
    };
    std::string backup;
    int code = step("replace: move " + stored(to) + " to its backup name", [&] {
        const std::string source = stored(from);
        const std::string target = stored(to);
        if (!entries_.contains(source)) {
            return io_code::kFileNotFound;
        }
        // Takes the first free of 16 names: from + "b", then "b1" up to "b15". The backup must not
        // overwrite a file, since that file may be the only copy left by an earlier replace.
        for (int attempt = 0; attempt < 16 && backup.empty(); ++attempt) {
            const std::string name =
                from + "b" + (attempt > 0 ? std::to_string(attempt) : std::string());
            if (!entries_.contains(stored(name))) {
                backup = name;
            }
        }
        if (backup.empty()) {
            return kReplaceNotApplicable;
        }
        if (!entries_.contains(target)) {
            return io_code::kFileNotFound;
        }
        change({EntryChange::kRename, target, stored(backup), 0});
        makeEntriesDurable();
        return 0;
    });
    // The first step gives "not found" for two reasons. A missing source is found before a backup
    // name is chosen, so a chosen name shows that it was the target that was missing. The plain
    // move never overwrites, so a file that another writer puts there meanwhile makes it fail.
    if (code == io_code::kFileNotFound && !backup.empty() && !entries_.contains(stored(to))) {
        // No file yet: the new one simply takes the name.
        return move(from, to);
    }
    if (code != 0) {
        return code;
    }
    code = step("replace: move " + stored(from) + " to " + stored(to), [&] {
        const std::string source = stored(from);
        const std::string target = stored(to);
        // Another writer may have come since the first step, so both names are checked again. Any
        // failure here leaves the old content under its backup name, which is why it gets a code
        // of its own and goes to the recovery.
        if (!entries_.contains(source) || entries_.contains(target) || moveBlocked(target)) {
            return kUnableToMoveReplacement2;
        }
        change({EntryChange::kRename, source, target, 0});
        makeEntriesDurable();
        return 0;
    });
    if (code == kUnableToMoveReplacement2) {
        // The recovery works through the same move and remove, so its actions are steps too, and a
        // crash can fall between them.
        return recoverHalfDoneReplace(code, from, to, backup, move, remove);
    }
    if (code != 0) {
        return code;
    }
    open_.erase(levelLock);
    // The result is dropped on purpose: the new content already has its name, so a backup that
    // stays behind does not turn the replace into a failure.
    remove(backup);
    return 0;
}

FolderImage MemoryFileSystem::image() const {
    FolderImage result;
    for (const auto& [name, inode] : entries_) {
        result[name] = inodes_[inode].data;
    }
    return result;
}

// Different disks can look alike once times and shared inodes are left out, so the images are
// sorted and the repeats removed.
std::vector<FolderImage> MemoryFileSystem::crashImages() const {
    std::vector<FolderImage> images;
    for (const DiskImage& disk : crashDisks()) {
        images.push_back(folderOf(disk));
    }
    std::sort(images.begin(), images.end());
    images.erase(std::unique(images.begin(), images.end()), images.end());
    return images;
}

DiskImage MemoryFileSystem::disk() const {
    DiskImage result;
    std::map<std::size_t, std::size_t> numbers;
    for (const auto& [name, inode] : entries_) {
        // Numbers inodes by their first appearance in name order, so disks with the same layout
        // compare equal whatever happened before. Names a, b and c on inodes 7, 3 and 7 get 0, 1
        // and 0.
        const auto number = numbers.try_emplace(inode, numbers.size()).first->second;
        result[name] = {inodes_[inode].data, inodes_[inode].written, number};
    }
    return result;
}

std::vector<DiskImage> MemoryFileSystem::crashDisks() const {
    // Checked before the loop, because the number of combinations doubles with each queued change
    // and the shift below needs a small count.
    if (pending_.size() > kMaxUnknowns) {
        throw std::logic_error("too many un-flushed entry changes to try every crash state");
    }
    std::set<DiskImage> states;
    // Each bit of kept says whether one queued change reached the disk. With two changes, kept
    // runs from 0 to 3, and 2 keeps the second without the first: a later change may survive an
    // earlier one. Those that survive are applied in their original order.
    for (std::size_t kept = 0; kept < (std::size_t{1} << pending_.size()); ++kept) {
        Entries entries = durableEntries_;
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            if ((kept >> i) & 1U) {
                apply(pending_[i], entries);
            }
        }
        // A folder made here whose own entry is not durable takes its files with it.
        std::erase_if(entries, [&](const auto& entry) {
            // Walks up from the entry: "old/new/x" looks at "old/new/", then "old/", and stops at
            // "". One lost folder on the way is enough to lose the entry.
            for (std::string folder = parentOf(entry.first); !folder.empty();
                 folder = parentOf(folder)) {
                if (madeFolders_.contains(folder) && !entries.contains(folder)) {
                    return true;
                }
            }
            return false;
        });
        // Each un-flushed file is as flushed, as written, or (with the system calls, when it
        // grew) of its new size but zeros.
        std::vector<std::vector<Bytes>> choices;
        // Holds inodes, not names, and choices[i] belongs to dirty[i]. A file with two names gets
        // one choice, so both names show the same bytes in a state.
        std::vector<std::size_t> dirty;
        for (const auto& [name, inode] : entries) {
            const Inode& file = inodes_[inode];
            if (file.data == file.durable ||
                std::find(dirty.begin(), dirty.end(), inode) != dirty.end()) {
                continue;
            }
            dirty.push_back(inode);
            choices.push_back({file.durable, file.data});
            const Bytes zeros(file.data.size(), 0);
            if (systemCalls() && zeroFill_ && file.data.size() > file.durable.size() &&
                zeros != file.data) {
                choices.back().push_back(zeros);
            }
        }
        // The limit holds for queued changes and un-flushed files together, since their choices
        // multiply. It is checked again for each set of surviving entries, because that set
        // decides which files are still reachable.
        if (pending_.size() + dirty.size() > kMaxUnknowns) {
            throw std::logic_error("too many un-flushed files to try every crash state");
        }
        std::vector<std::size_t> pick(dirty.size(), 0);
        for (;;) {
            DiskImage state;
            std::map<std::size_t, std::size_t> numbers;
            for (const auto& [name, inode] : entries) {
                // A file that is not dirty gives at == dirty.size(), and its flushed bytes, equal
                // to the written ones, are used.
                const auto at = static_cast<std::size_t>(
                    std::find(dirty.begin(), dirty.end(), inode) - dirty.begin());
                const std::size_t number = numbers.try_emplace(inode, numbers.size()).first->second;
                state[name] = {at < dirty.size() ? choices[at][pick[at]] : inodes_[inode].durable,
                               inodes_[inode].written, number};
            }
            states.insert(std::move(state));
            // Counts through the choices like an odometer, with one digit for each dirty file.
            // Choices of 2 and 3 give (0,0), (1,0), (0,1), (1,1), (0,2) and (1,2), after which all
            // digits roll over and the loop ends. Without dirty files the single state is added
            // and the loop ends at once.
            std::size_t digit = 0;
            while (digit < pick.size() && ++pick[digit] == choices[digit].size()) {
                pick[digit++] = 0;
            }
            if (digit == pick.size()) {
                break;
            }
        }
    }
    return {states.begin(), states.end()};
}

FileCalls MemoryFileSystem::calls() {
    if (mode_ == ReplaceMode::kWindowsSystemCalls) {
        return windows::fileCallsOver(windowsCalls());
    }
    return systemCalls() ? posix::fileCallsOver(posixCalls()) : memoryCalls();
}

// Builds a table that works directly on the entries and inodes. Its functions capture this, so the
// file system must outlive the table and stay at the same address.
FileCalls MemoryFileSystem::memoryCalls() {
    FileCalls calls;
    // One call is one step: nothing happens once crashed.
    const auto step = [this](const std::string& what, const std::function<int()>& body) {
        if (!enter()) {
            return kCrashedCode;
        }
        const int code = body();
        leave(what + " -> " + std::to_string(code));
        return code;
    };
    // The flags given to open() are create, exclusive, truncate and writable, in this order, here
    // and in the calls that follow.
    calls.openExisting = [this, step](const std::string& name, FileHandle& handle) {
        return step("openExisting " + stored(name),
                    [&] { return open(name, false, false, false, true, handle); });
    };
    calls.createAlways = [this, step](const std::string& name, FileHandle& handle) {
        return step("createAlways " + stored(name),
                    [&] { return open(name, true, false, true, true, handle); });
    };
    calls.createNew = [this, step](const std::string& name, FileHandle& handle) {
        return step("createNew " + stored(name),
                    [&] { return open(name, true, true, false, true, handle); });
    };
    calls.openReadOnly = [this, step](const std::string& name, FileHandle& handle) {
        return step("openReadOnly " + stored(name),
                    [&] { return open(name, false, false, false, false, handle); });
    };
    calls.openForInput = calls.openReadOnly;
    // A test's process has no standard input to give.
    calls.standardInput = [](FileHandle&) { return io_code::kInvalidHandle; };
    calls.size = [this, step](FileHandle handle, std::uint64_t& size) {
        return step("size", [&] {
            const auto file = open_.find(handle);
            if (file == open_.end()) {
                return io_code::kInvalidHandle;
            }
            size = inodes_[file->second.inode].data.size();
            return 0;
        });
    };
    // The inode's position serves as the identity, the same pair that identityOf gives for a name.
    // An open handle can therefore be compared with the file that now has a name, and two names of
    // one file compare equal.
    calls.identity = [this, step](FileHandle handle, FileIdentity& identity) {
        return step("identity", [&] {
            const auto file = open_.find(handle);
            if (file == open_.end()) {
                return io_code::kInvalidHandle;
            }
            identity = {0, file->second.inode};
            return 0;
        });
    };
    calls.modified = [this, step](FileHandle handle, std::uint64_t& time) {
        return step("modified", [&] {
            const auto file = open_.find(handle);
            if (file == open_.end()) {
                return io_code::kInvalidHandle;
            }
            time = inodes_[file->second.inode].written;
            return 0;
        });
    };
    calls.read = [this, step](FileHandle handle, void* buffer, std::size_t count,
                              std::size_t& done) {
        return step("read", [&] {
            const auto file = open_.find(handle);
            if (file == open_.end()) {
                return io_code::kInvalidHandle;
            }
            const Bytes& data = inodes_[file->second.inode].data;
            // Another handle may have cut the file below this one's position, so the position is
            // limited to the size. With 10 bytes, position 8 and a count of 5, done is 2. At the
            // end of the file done is 0 and the call still succeeds.
            const std::uint64_t at = std::min<std::uint64_t>(file->second.position, data.size());
            done = static_cast<std::size_t>(std::min<std::uint64_t>(count, data.size() - at));
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), done,
                        static_cast<std::uint8_t*>(buffer));
            file->second.position = at + done;
            return 0;
        });
    };
    calls.write = [this, step](FileHandle handle, const void* buffer, std::size_t count,
                               std::size_t& done) {
        done = 0;
        // The bytes up to the next page's start (all of them when writes are not torn).
        const auto piece = [&] {
            // Pages are counted from the start of the file, not of the buffer. With pages of 4,
            // position 6 and 9 bytes to write, the pieces are 2, 4 and 3, which makes three steps.
            const std::size_t at =
                static_cast<std::size_t>(open_.at(handle).position);
            return tornPage_ == 0 ? count - done
                                  : std::min(count - done, tornPage_ - at % tornPage_);
        };
        const auto land = [&](std::size_t length) {
            OpenFile& file = open_.at(handle);
            Bytes& data = inodes_[file.inode].data;
            const std::size_t at = static_cast<std::size_t>(file.position);
            // Never shrinks the file, and a write that starts past the end fills the gap with
            // zeros. Only the written bytes change; the flushed ones wait for flush.
            data.resize(std::max(data.size(), at + length));
            const auto* bytes = static_cast<const std::uint8_t*>(buffer) + done;
            std::copy(bytes, bytes + length, data.begin() + static_cast<std::ptrdiff_t>(at));
            file.position = at + length;
            inodes_[file.inode].written = now();
            done += length;
        };
        const int code = step("write", [&] {
            const auto file = open_.find(handle);
            if (file == open_.end()) {
                return io_code::kInvalidHandle;
            }
            if (!file->second.writable) {
                return io_code::kAccessDenied;
            }
            // A handle knows its inode but no name, so the entries are searched for one to put in
            // the report. The loop ends at the first match, since noteInPlace() clears the flag.
            for (auto entry = entries_.begin(); file->second.inPlace && entry != entries_.end();
                 ++entry) {
                if (entry->second == file->second.inode) {
                    noteInPlace(file->second, entry->first);
                }
            }
            land(piece());
            return 0;
        });
        // The rest page by page, each a step: a crash between them leaves the pages before.
        while (code == 0 && done < count) {
            if (!enter()) {
                return kCrashedCode;
            }
            land(piece());
            leave("write, its next page");
        }
        return code;
    };
    // Makes the bytes durable but not the name. A new file can still vanish in a crash until its
    // folder is flushed.
    calls.flush = [this, step](FileHandle handle) {
        return step("flush", [&] {
            const auto file = open_.find(handle);
            if (file == open_.end()) {
                return io_code::kInvalidHandle;
            }
            Inode& inode = inodes_[file->second.inode];
            inode.durable = inode.data;
            return 0;
        });
    };
    calls.close = [this, step](FileHandle handle) {
        return step("close",
                    [&] { return open_.erase(handle) == 1 ? 0 : io_code::kInvalidHandle; });
    };
    // The writer's file is still open (and held) when it comes: POSIX renames it open and
    // closes it after; Windows closes it first, since ReplaceFileW needs it closed.
    calls.replace = [this, step](FileHandle handle, const std::string& replacement,
                                 const std::string& replaced) {
        if (mode_ == ReplaceMode::kWindowsTwoMoves) {
            // The writer holds the old file (sharing its deletion) before it lets its new one
            // go, and until the replace is done: a look at the folder meanwhile sees a writer.
            FileHandle levelLock = 0;
            const int locked = step("replace: hold " + stored(replaced), [&] {
                const auto entry = entries_.find(stored(replaced));
                if (entry != entries_.end()) {
                    levelLock = nextHandle_++;
                    open_[levelLock] = OpenFile{entry->second, 0, false, true, true};
                }
                return 0;
            });
            // When the first step was refused, the close is not tried and its code is passed on.
            // Either failure drops the hold just taken, since replaceWindows() then never gets it.
            const int closed = locked != 0 ? locked : step("replace: close", [&] {
                return open_.erase(handle) == 1 ? 0 : io_code::kInvalidHandle;
            });
            if (closed != 0) {
                open_.erase(levelLock);
                return closed;
            }
            return replaceWindows(replacement, replaced, levelLock);
        }
        return step("rename " + stored(replacement) + " to " + stored(replaced), [&] {
            const int code = replacePosix(stored(replacement), stored(replaced));
            // The handle is closed even when the rename fails, so the caller must not use or close
            // it after this call.
            open_.erase(handle);
            return code;
        });
    };
    calls.moveNoReplace = [this, step](const std::string& from, const std::string& to) {
        return step("moveNoReplace " + stored(from) + " to " + stored(to),
                    [&] { return moveNoReplace(stored(from), stored(to)); });
    };
    // Takes the name of a file and flushes the folder that it lies in. A planned failure returns
    // before anything is settled, so the queued changes stay visible to later calls but may still
    // be lost in a crash.
    calls.syncFolder = [this, step](const std::string& name) {
        return step("syncFolder", [&] {
            if (mode_ == ReplaceMode::kWindowsTwoMoves) {
                return 0;  // its moves wrote through
            }
            if (folderFlushFailure_ != 0) {
                return folderFlushFailure_;
            }
            makeFolderDurable(folderOf(stored(name)));
            return 0;
        });
    };
    calls.remove = [this, step](const std::string& name) {
        return step("remove " + stored(name), [&] {
            const std::string entry = stored(name);
            if (!entries_.contains(entry)) {
                return io_code::kFileNotFound;
            }
            if (mode_ == ReplaceMode::kWindowsTwoMoves && deleteBlocked(entries_.at(entry))) {
                return io_code::kSharingViolation;  // open without delete sharing
            }
            touch(entry, "removed");
            change({EntryChange::kRemove, entry, {}, 0});
            return 0;
        });
    };
    calls.listFolder = [this, step](const std::string& folder, std::vector<std::string>& names) {
        return step("listFolder", [&] {
            const std::string prefix = folderPrefix(folder);
            if (!folderExists(prefix)) {
                return io_code::kPathNotFound;
            }
            for (const auto& [name, inode] : entries_) {
                // Leaves out the folder's own entry and whatever lies deeper. For "old/", the
                // entries "old/x" and "old/new/" give "x" and "new", while "old/new/y" is passed
                // over. Names are added to the list without clearing it, with the played id turned
                // back into the real one, so a process recognises its own temporary files.
                if (!name.starts_with(prefix) || name.size() == prefix.size()) {
                    continue;
                }
                const std::size_t slash = name.find('/', prefix.size());
                if (slash == std::string::npos || slash + 1 == name.size()) {
                    names.push_back(shown(name.substr(prefix.size(), slash - prefix.size())));
                }
            }
            return 0;
        });
    };
    // It has no code to return, so after the crash it answers false and counts no step.
    calls.isFolder = [this](const std::string& name) {
        if (!enter()) {
            return false;
        }
        const bool folder = isFolderNamed(name);
        leave("isFolder " + stored(name));
        return folder;
    };
    calls.makeFolder = [this, step](const std::string& name) {
        return step("makeFolder " + stored(name),
                    [&] { return makeFolder(name, io_code::kPathNotFound); });
    };
    calls.identityOf = [this, step](const std::string& name, FileIdentity& identity) {
        return step("identityOf " + stored(name), [&] {
            const auto entry = entries_.find(stored(name));
            if (entry == entries_.end()) {
                return io_code::kFileNotFound;
            }
            identity = {0, entry->second};
            return 0;
        });
    };
    // It holds files and folders only.
    calls.isSpecialFile = [this](const std::string& name) {
        if (enter()) {
            leave("isSpecialFile " + stored(name));
        }
        return false;
    };
    calls.isLink = [this](const std::string& name) {
        if (enter()) {
            leave("isLink " + stored(name));
        }
        return false;
    };
    calls.renameOver = [this, step](const std::string& from, const std::string& to) {
        return step("renameOver " + stored(from) + " to " + stored(to),
                    [&] { return replacePosix(stored(from), stored(to)); });
    };
    calls.heldByWriter = [this, step](const std::string& name, bool& isHeld) {
        return step("heldByWriter " + stored(name), [&] {
            // Set before the lookup, so a file that is gone is reported as held along with the
            // error, and a caller that reads only the flag leaves it alone.
            isHeld = true;
            const auto entry = entries_.find(stored(name));
            if (entry == entries_.end()) {
                return io_code::kFileNotFound;
            }
            isHeld = held(entry->second);
            return 0;
        });
    };
    // Its locks can always be asked about.
    calls.writerLockState = [this, step](const std::string& name, bool& isHeld) {
        return step("writerLockState " + stored(name), [&] {
            isHeld = true;
            const auto entry = entries_.find(stored(name));
            if (entry == entries_.end()) {
                return io_code::kFileNotFound;
            }
            isHeld = held(entry->second);
            return 0;
        });
    };
    // A pause is not a step: it changes nothing on the disk, so it adds no crash point and no
    // trace line. After the crash the hook is no longer run.
    calls.pause = [this](unsigned) {
        if (pauseHook_ && !crashed_) {
            pauseHook_();
        }
    };
    return calls;
}

}  // namespace bank::explorer
