#pragma once
// Every file operation of the question bank library, gathered in one replaceable table so that
// a test can make, say, the third write fail or a read deliver fewer bytes, over the real file
// system: the restore, the dry run and inspection all go through it. The real calls are made of
// each platform's system calls (posix_file_calls.h over bank/posix/, windows_file_calls.h over
// bank/windows/); nothing above this table includes a platform header.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bank/base/file_identity.h"
#include "bank/base/process_id.h"

namespace bank {

// A replace that the platform declines because it would change what the name refers to (a
// link, an owner or mode the new file cannot take); the caller rewrites in place instead.
inline constexpr int kReplaceNotApplicable = -1;

// Every call returns 0 on success or the error code the layer reports (see io_code). Names
// are UTF-8. One call is one operating system request (or the few system calls that make up
// one, named below): nothing is buffered or retried.
struct FileCalls {
    // Opens an existing file with read and write access, shared for reading and writing (on
    // Windows for deleting too, so that another process's replace can take the name while a
    // restore reads the old file, which it then reads whole).
    std::function<int(const std::string& name, FileHandle& handle)> openExisting;
    // The same, creating the file or cutting an existing one to 0 bytes. A new file gets the
    // usual permissions (0666 less the umask on POSIX; the folder's inherited ACL on Windows).
    std::function<int(const std::string& name, FileHandle& handle)> createAlways;
    // A writer's new temporary file: created with the usual permissions, failing with
    // io_code::kFileExists when the name is taken, and held by this handle until it is closed,
    // so that heldByWriter tells every other process, on this machine or another, that its
    // writer lives. POSIX: open(O_CREAT|O_EXCL, 0666), then an open file description lock
    // (F_OFD_SETLK, write, whole file); a file system without locks leaves the file unlocked,
    // which heldByWriter then reports as held. Windows: CreateFileW(CREATE_NEW) shared for
    // reading and writing but not deleting, so a delete fails while it lives, and an exclusive
    // byte-range lock (LockFileEx) on byte 2^62, far past any content so that it blocks no
    // read or write, which Wine's server also sets as a POSIX lock that native processes see.
    std::function<int(const std::string& name, FileHandle& handle)> createNew;
    // Opens an existing file for reading only, sharing everything (reading, writing, and on
    // Windows deleting, so a restore can still put a new file in its place): inspection works
    // on a read-only bank and never blocks the game. A folder is refused as a refused access,
    // and opening never waits (a named pipe in a bank's place cannot stall it).
    std::function<int(const std::string& name, FileHandle& handle)> openReadOnly;
    // The same for a file that a user names to be read to its end (a file, a named pipe, a
    // process substitution): a named pipe is waited for until its writer opens it (POSIX:
    // without O_NONBLOCK). A folder is refused as a refused access.
    std::function<int(const std::string& name, FileHandle& handle)> openForInput;
    // The process's standard input, read as an input file and never closed (POSIX: descriptor
    // 0; Windows: GetStdHandle).
    std::function<int(FileHandle& handle)> standardInput;
    std::function<int(FileHandle handle, std::uint64_t& size)> size;
    // The identity of the open file (fstat; GetFileInformationByHandle).
    std::function<int(FileHandle handle, FileIdentity& identity)> identity;
    // The time of the file's last write, in the platform's units (only compared with another
    // file's): fstat's st_mtim in nanoseconds; GetFileTime's last write time.
    std::function<int(FileHandle handle, std::uint64_t& time)> modified;
    std::function<int(FileHandle handle, void* buffer, std::size_t count, std::size_t& done)> read;
    std::function<int(FileHandle handle, const void* buffer, std::size_t count, std::size_t& done)>
        write;
    // Makes the file's content durable.
    std::function<int(FileHandle handle)> flush;
    // The handle is gone afterwards, also when the call reports an error; a writer's lock
    // (createNew) goes with it.
    std::function<int(FileHandle handle)> close;
    // Puts the file `replacement`, still open through `handle` (a writer's file from
    // createNew, flushed), in the place of `replaced`, keeping the replaced file's attributes
    // and security (or under that name, when there is no such file yet; a file that appears
    // there meanwhile is never overwritten: io_code::kFileExists or kAlreadyExists). It closes
    // `handle` as late as the platform allows, so that the writer's lock lives until the new
    // file has taken the name: POSIX renames the open file and closes it after (onto a free
    // name by moveNoReplace, so that nothing that appears there is overwritten); Windows closes
    // it just before ReplaceFileW, which needs it closed. The handle is gone afterwards
    // whatever the result. When it fails, both names hold what they held before,
    // and kReplaceNotApplicable asks for a rewrite in place instead (a link, an owner or mode
    // the new file cannot take). Should the old file be moved away and neither file go back
    // under its name, it raises EInOutError naming the file that holds the old content.
    std::function<int(FileHandle handle, const std::string& replacement,
                      const std::string& replaced)>
        replace;
    // Moves the file `from` to the name `to` only if that name is free, never overwriting:
    // io_code::kFileExists (or kAlreadyExists) when it is taken. POSIX: renameat2 with
    // RENAME_NOREPLACE, or link and unlink where the file system lacks it (an end between
    // the two leaves one file under both names: the clean-up removes the extra name); Windows:
    // MoveFileExW without MOVEFILE_REPLACE_EXISTING, written through.
    std::function<int(const std::string& from, const std::string& to)> moveNoReplace;
    // Flushes the folder that holds `name` (POSIX: open the folder, fsync, close; nothing to do
    // on Windows, whose replace and moves are written through). It reports what the system
    // says, io_code::kInvalidParameter or kNotSupported included: the writer decides which
    // failures matter.
    std::function<int(const std::string& name)> syncFolder;
    std::function<int(const std::string& name)> remove;
    // The names of the entries of `folder` (empty: the working directory), "." and ".."
    // left out.
    std::function<int(const std::string& folder, std::vector<std::string>& names)> listFolder;
    // Whether `name` is a folder (a link to one counts); false when it cannot be asked about.
    std::function<bool(const std::string& name)> isFolder;
    // Makes the folder `name` (POSIX: mkdir, mode 0777 less the umask; Windows:
    // CreateDirectoryW, written through); io_code::kFileExists or kAlreadyExists when the name
    // is taken, by a folder or anything else.
    std::function<int(const std::string& name)> makeFolder;
    // The identity of what `name` names after the system's own name rules (links followed; on
    // Windows, trailing dots and blanks dropped), a folder too. POSIX: stat; Windows: CreateFileW
    // for its attributes alone (so that it shares with any open), GetFileInformationByHandle.
    std::function<int(const std::string& name, FileIdentity& identity)> identityOf;
    // Whether `name` is itself a symbolic link (on Windows, any reparse point); false when it
    // cannot be asked about.
    std::function<bool(const std::string& name)> isLink;
    // Whether `name`, a link followed, is there and is neither a file nor a folder (a device, a
    // pipe, a socket): a file written whole beside it and renamed over it would take its place.
    // POSIX: stat; Windows: false, for its devices go by reserved names and prefixes, which
    // qbank refuses by the name.
    std::function<bool(const std::string& name)> isSpecialFile;
    // Moves the file `from` to the name `to`, replacing what that name is (a link is replaced
    // itself, never written through). POSIX: rename; Windows: MoveFileExW with
    // MOVEFILE_REPLACE_EXISTING, written through.
    std::function<int(const std::string& from, const std::string& to)> renameOver;
    // Whether a live writer holds the file `name` (see createNew), asked without waiting:
    // POSIX: open read-only, F_OFD_GETLK for a write lock over the whole file, close; Windows:
    // open with delete access sharing everything (a sharing violation means held), then an
    // exclusive LockFileEx that fails at once (a lock violation means held), unlocked again.
    // A file that cannot be asked about (locks unsupported, access refused) counts as held, so
    // that nothing of a live writer is ever taken for a leftover; a missing file is
    // io_code::kFileNotFound.
    std::function<int(const std::string& name, bool& held)> heldByWriter;
    // The same question, with a file whose lock cannot be asked about told apart:
    // io_code::kLocksUnsupported where the file system neither takes nor answers a lock (NFS
    // without its lock service, some SMB and FUSE mounts), and any failure to open the file as
    // it is. What a commit of several levels needs: there a commit that ended cannot be told
    // from one under way. Windows: heldByWriter's answer, as a writer's handle that refuses
    // delete sharing shows on every file system.
    std::function<int(const std::string& name, bool& held)> writerLockState;
    // Lets about `milliseconds` pass before the caller looks again (at a level file that
    // another process is replacing this very moment); it touches no file.
    std::function<void(unsigned milliseconds)> pause;
};

// The platform's real calls.
const FileCalls& platformFileCalls();

// The calls the layer uses: the platform's, unless a ScopedFileCalls has replaced some of them.
FileCalls& fileCalls();

// Replaces the calls in effect for its own life, and puts back the ones it found when it ends,
// also when a failing check or an exception ends the scope. Nested guards end in reverse order.
class ScopedFileCalls {
  public:
    // Keeps the calls in effect, for the owner to change some of them through calls().
    ScopedFileCalls() : saved_(fileCalls()) {}
    // Puts `calls` in effect.
    explicit ScopedFileCalls(FileCalls calls) : saved_(fileCalls()) {
        fileCalls() = std::move(calls);
    }
    ScopedFileCalls(const ScopedFileCalls&) = delete;
    ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;
    ~ScopedFileCalls() { fileCalls() = saved_; }

    // The calls in effect now.
    FileCalls& calls() { return fileCalls(); }
    // The calls in effect before the guard, to delegate to.
    const FileCalls& original() const { return saved_; }

  private:
    FileCalls saved_;
};

}  // namespace bank
