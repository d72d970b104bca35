#pragma once
// A file system in memory behind the bank's call table that knows what is durable: a file's
// data becomes durable at its flush, a create, rename or remove at the folder's flush (POSIX)
// or at once for the Windows moves, which write through. It can stop dead after any call (a
// crash: every later call fails and changes nothing) and then name every state the disk may
// hold: each file's un-flushed data lost or kept, each un-flushed entry change kept or
// reverted. A name is resolved by its whole path, '/' or '\\' between folders: the files it
// holds are named relative to the bank's folder (kFolder), so "dane500.dat" is bank/dane500.dat,
// "../dane500.dat" the same name in the working directory, "old/dane500.dat" one in a folder
// inside the bank's. A folder's flush makes the entry changes in that folder durable. A folder
// made here (makeFolder, mkdir, CreateDirectoryW) is an entry of its parent folder, "old/" in
// the images, durable as that folder's entries are (at once on Windows); a crash that loses
// it loses what it held.
//
// It also answers as the POSIX system calls (posixCalls), under the layer's real POSIX logic:
// names with one inode are hard links with a link count, each system call is a step of its
// own, a file has a last write time that a crash keeps, and a crash may leave a grown file
// its size but zeros. A state after a crash keeps which names are one file.
//
// And it answers as the Win32 calls (windowsCalls), under the layer's real Windows logic:
// share modes (an open, move or delete that an open handle does not share is a sharing
// violation), byte-range locks owned by a handle, CREATE_NEW and the lock as two steps,
// ReplaceFileW as its two moves with a crash between them, moves written through, a file's
// data durable at FlushFileBuffers.
//
// A writer's temporary file (createNew) is held by its handle until that is closed, as the
// writer's lock; a crash closes every handle. Each caller thread can be a process of its own:
// its temporary names carry its own process id in the stored names (the bank names them after
// this test's real id), so two writers in one test do not share names.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bank/files/file_calls.h"
#include "bank/posix/posix_calls.h"
#include "bank/windows/windows_calls.h"

namespace bank::explorer {

// The folder every exploration works in, as the operations are told it.
inline constexpr const char* kFolder = "bank";

using Bytes = std::vector<std::uint8_t>;
// A folder's files by name.
using FolderImage = std::map<std::string, Bytes>;

enum class ReplaceMode {
    // rename(2) over the old name, durable at the folder's flush.
    kPosixRename,
    // ReplaceFileW: the old file to a backup name, then the new file to the level's name,
    // then the backup deleted; each move writes through. A failed second move is mended as
    // the Windows layer does (recoverHalfDoneReplace).
    kWindowsTwoMoves,
    // The layer's real POSIX logic (posix_file_calls.cpp) over this file system's system
    // calls, each one step: open, fstat, lstat, lchown, rename, link, unlink, fsync...
    kPosixSystemCalls,
    // The same on a file system without renameat2(RENAME_NOREPLACE): link, then unlink.
    kPosixWithoutNoReplace,
    // The same on a file system where a lock can be neither taken nor asked about (NFS
    // without its lock service, some SMB and FUSE mounts): both fcntl calls fail.
    kPosixWithoutLocks,
    // The layer's real Windows logic (windows_file_calls.cpp) over this file system's Win32
    // calls, each one step: CreateFileW, LockFileEx, ReplaceFileW's two moves, MoveFileExW...
    kWindowsSystemCalls,
};

// A file as a crash may leave it: its bytes, its last write time, and which inode it is
// (names with one inode number are hard links of one file; numbered in name order).
struct DiskFile {
    Bytes bytes;
    std::uint64_t written = 0;
    std::size_t inode = 0;
    auto operator<=>(const DiskFile&) const = default;
};
using DiskImage = std::map<std::string, DiskFile>;

// Each name its own file, written at time 0.
DiskImage diskOf(const FolderImage& folder);
FolderImage folderOf(const DiskImage& disk);

class MemoryFileSystem {
  public:
    MemoryFileSystem(const FolderImage& start, ReplaceMode mode);
    MemoryFileSystem(const DiskImage& start, ReplaceMode mode);

    // Whether the layer runs the real POSIX or Windows logic over this file system's calls.
    bool systemCalls() const {
        return mode_ == ReplaceMode::kPosixSystemCalls ||
               mode_ == ReplaceMode::kPosixWithoutNoReplace ||
               mode_ == ReplaceMode::kPosixWithoutLocks ||
               mode_ == ReplaceMode::kWindowsSystemCalls;
    }
    // The system calls of this file system, each one step (see ReplaceMode).
    posix::PosixCalls posixCalls();
    // Its Win32 calls, each one step but GetFullPathNameW and Sleep, which touch no file.
    windows::WindowsCalls windowsCalls();

    // The table that works on this file system; the file system must outlive its use.
    FileCalls calls();

    // The number of steps taken so far: each call is one, and each move inside a Windows
    // replace is one more.
    std::size_t steps() const { return steps_; }
    // Stops dead once `step` steps have been taken.
    void crashAfter(std::size_t step) { crashAfter_ = step; }
    bool crashed() const { return crashed_; }
    // Called before every step (the place where a second writer may run).
    void onStep(std::function<void()> hook) { hook_ = std::move(hook); }
    // Called where a writer pauses to let another process go on; a pause takes no time and
    // is no step.
    void onPause(std::function<void()> hook) { pauseHook_ = std::move(hook); }

    // What each step did, in order ("createNew dane500.dat.~qr70001", ...).
    const std::vector<std::string>& trace() const { return trace_; }

    // What the folder holds now, as every process sees it.
    FolderImage image() const;
    // Every distinct state the disk may hold after a crash now. With the system calls, a
    // file whose size grew but whose data was not flushed may also read as zeros of its new
    // size (ext4 data=writeback, network file systems).
    std::vector<FolderImage> crashImages() const;
    std::vector<DiskImage> crashDisks() const;
    // What the disk holds now, times and hard links included.
    DiskImage disk() const;

    // The file `name` was last written at `time` (files start at time 0; each step is one
    // unit later than the latest of them).
    void setWritten(const std::string& name, std::uint64_t time);

    // Every time a process removed, renamed or cut a file that another live writer holds.
    // With the Win32 calls, a writer's file is the one it made (CREATE_NEW) or moved to one
    // of its own temporary names, until it moves it to another name or ends: what a live
    // writer is at work on, whether or not its locks and handles show it.
    const std::vector<std::string>& liveWriterTouches() const { return touches_; }
    // Every time a process cut or wrote a level's file in place, once per handle: "process
    // 70001 rewrote dane500.dat in place".
    const std::vector<std::string>& inPlaceRewrites() const { return inPlaceRewrites_; }
    // The process ended (it no longer works on any file).
    void processEnded(std::uint32_t processId);

    // Changes this file system's system calls as they are handed out (a fault planted into
    // the logic above them: a call that lies, or is moved).
    void plantFault(std::function<void(posix::PosixCalls&)> fault) { fault_ = std::move(fault); }
    void plantFault(std::function<void(windows::WindowsCalls&)> fault) {
        windowsFault_ = std::move(fault);
    }
    // Whether a crash may leave a grown, un-flushed file its size without its data (with the
    // system calls only; on by default).
    void loseDataKeepingSize(bool may) { zeroFill_ = may; }
    // Each write lands `page` bytes of the file at a time, each page a step of its own, as a
    // kill in the middle of write(2) leaves the pages before it (0: a write is one step).
    void tearWrites(std::size_t page) { tornPage_ = page; }
    // The folder's flush fails with this code (0: it works).
    void failFolderFlush(int code) { folderFlushFailure_ = code; }
    // The next `count` moves onto `name` fail, as while another program holds the name
    // (the Windows replace's second move, and the moves that mend it).
    void failMovesOnto(std::string name, int count) {
        blockedName_ = std::move(name);
        blockedMoves_ = count;
    }

  private:
    struct Inode {
        Bytes data;
        Bytes durable;
        std::uint64_t written = 0;  // when it was last written, in steps
    };
    struct OpenFile {
        std::size_t inode = 0;
        std::uint64_t position = 0;
        bool writable = false;
        bool writersLock = false;
        bool sharesDelete = false;                  // a lock that lets the file be moved or deleted
        std::optional<std::uint32_t> process = {};  // the process that opened it
        bool directory = false;                     // the folder, opened to be flushed
        std::string folder = {};                    // which (directory only; see folderOf)
        // Created by this open (O_EXCL): a writer's own file, whatever its lock shows.
        bool created = false;
        // A level's file open for writing: what it writes, it writes in place; noted once
        // (see inPlaceRewrites).
        bool inPlace = false;
        // With the Win32 calls: CreateFileW's access and share mode, and the byte ranges
        // this handle has locked (first byte, byte after the last).
        unsigned access = 0;
        unsigned share = windows::kShareAll;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> locks = {};
    };
    struct EntryChange {
        enum Kind { kCreate, kRename, kRemove } kind;
        std::string name;  // created, renamed or removed
        std::string to;    // kRename only
        std::size_t inode = 0;
    };
    using Entries = std::map<std::string, std::size_t>;

    // The layer's calls, each one step, with the replace and moves of `mode_`.
    FileCalls memoryCalls();
    // One call, one step: nothing happens once crashed.
    int step(const std::string& what, const std::function<int()>& body);
    bool enter();                         // false once crashed
    void leave(const std::string& what);  // counts the step, crashes when told
    // `path` as this file system names it: relative to the bank's folder, with the calling
    // process's id in its temporary names.
    std::string stored(const std::string& path) const;
    // The folder `path` names, as the start of the names in it ("" the bank's, "../" the
    // working directory); the working directory when empty.
    static std::string folderPrefix(const std::string& path);
    // Whether a folder is there: the bank's, the working directory, or one that holds a file.
    bool folderExists(const std::string& prefix) const;
    // The entry changes in the folder `prefix` become durable; the others stay pending.
    void makeFolderDurable(const std::string& prefix);
    std::string shown(const std::string& name) const;
    int open(const std::string& path, bool create, bool exclusive, bool truncate, bool writable,
             FileHandle& handle);
    bool held(std::size_t inode) const;  // a writer's lock is on it
    // Notes a change to a live writer's file by another process (`what` it did).
    void touch(const std::string& name, const std::string& what);
    // Whether an open of `name` writes in place, and the note when it does.
    static bool writesInPlace(const std::string& name, bool writable);
    void noteInPlace(OpenFile& file, const std::string& name);
    std::uint64_t now() const { return clockBase_ + steps_; }
    std::size_t links(std::size_t inode) const;
    // An open of `inode` asking `access` and sharing `share` conflicts with an open handle.
    bool sharingViolation(std::size_t inode, unsigned access, unsigned share) const;
    // Every open handle of `inode` shares its deletion (a move or delete may go ahead).
    bool deleteShared(std::size_t inode) const;
    // `name` now names the file that the calling process moved or created there.
    void takeOwnership(const std::string& name);
    bool deleteBlocked(std::size_t inode) const;  // ... by a handle that refuses deletion
    bool moveBlocked(const std::string& target);
    void change(EntryChange change);
    void makeEntriesDurable();
    int replacePosix(const std::string& from, const std::string& to);
    int replaceWindows(const std::string& from, const std::string& to, FileHandle levelLock);
    int moveNoReplace(const std::string& from, const std::string& to);
    static void apply(const EntryChange& change, Entries& entries);
    // Makes the folder `path`: its name taken is the platform's "exists" code, a missing
    // parent `missingParent`.
    int makeFolder(const std::string& path, int missingParent);
    bool isFolderNamed(const std::string& path) const;

    ReplaceMode mode_;
    std::vector<Inode> inodes_;
    Entries entries_;
    Entries durableEntries_;
    std::vector<EntryChange> pending_;
    std::map<FileHandle, OpenFile> open_;
    FileHandle nextHandle_ = 100;
    std::size_t steps_ = 0;
    std::size_t crashAfter_ = SIZE_MAX;
    bool crashed_ = false;
    int folderFlushFailure_ = 0;
    std::size_t tornPage_ = 0;
    std::string blockedName_;
    int blockedMoves_ = 0;
    std::function<void()> hook_;
    std::function<void()> pauseHook_;
    std::vector<std::string> trace_;
    std::uint64_t clockBase_ = 1;
    std::vector<std::string> touches_;
    std::vector<std::string> inPlaceRewrites_;
    bool zeroFill_ = true;
    std::function<void(posix::PosixCalls&)> fault_;
    std::function<void(windows::WindowsCalls&)> windowsFault_;
    // With the Win32 calls: each live writer's files, by inode (see liveWriterTouches).
    std::map<std::size_t, std::uint32_t> writerFiles_;
    // The folders made here ("old/"), whose files a crash loses with them.
    std::set<std::string> madeFolders_;
};

// The layer's calls are those of `files` for the life of the object.
class CallsScope {
  public:
    explicit CallsScope(MemoryFileSystem& files) : guard_(files.calls()) {}

  private:
    ScopedFileCalls guard_;
};

// The process id the calling thread stands for, for the life of the object.
class ProcessScope {
  public:
    explicit ProcessScope(std::uint32_t processId);
    ProcessScope(const ProcessScope&) = delete;
    ProcessScope& operator=(const ProcessScope&) = delete;
    ~ProcessScope();

  private:
    std::optional<std::uint32_t> saved_;
};

// The process id the calling thread stands for, if any.
std::optional<std::uint32_t> threadProcessId();

// A text of the calling thread (an error message) with its names as the file system stores
// them: the thread's own process id in its temporary names.
std::string asStored(const std::string& text);

}  // namespace bank::explorer
