#pragma once
// Every file operation of the question bank library, gathered in one replaceable table so that
// a test can make, say, the third write fail or a read deliver fewer bytes, over the real file
// system: the restore, the dry run and inspection all go through it. Each platform file
// (record_file_posix.cpp, record_file_windows.cpp) provides the real calls; nothing above
// this table includes a platform header.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bank {

// A descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;

// A replace that the platform declines because it would change what the name refers to (a
// link, an owner or mode the new file cannot take); the caller rewrites in place instead.
inline constexpr int kReplaceNotApplicable = -1;

// Every call returns 0 on success or the error code the layer reports (see io_code). Names
// are UTF-8. One call is one operating system request: nothing is buffered or retried.
struct FileCalls {
    // Opens an existing file with read and write access, shared for reading and writing.
    std::function<int(const std::string& name, FileHandle& handle)> openExisting;
    // The same, creating the file or cutting an existing one to 0 bytes.
    std::function<int(const std::string& name, FileHandle& handle)> createAlways;
    // The same, failing with io_code::kFileExists when the name is taken.
    std::function<int(const std::string& name, FileHandle& handle)> createNew;
    // Opens an existing file for reading only, sharing everything (reading, writing, and on
    // Windows deleting, so a restore can still put a new file in its place): inspection works
    // on a read-only bank and never blocks the game. A folder is refused as a refused access,
    // and opening never waits (a named pipe in a bank's place cannot stall it).
    std::function<int(const std::string& name, FileHandle& handle)> openReadOnly;
    std::function<int(FileHandle handle, std::uint64_t& size)> size;
    std::function<int(FileHandle handle, void* buffer, std::size_t count, std::size_t& done)> read;
    std::function<int(FileHandle handle, const void* buffer, std::size_t count, std::size_t& done)>
        write;
    // Makes the file's content durable.
    std::function<int(FileHandle handle)> flush;
    // The handle is gone afterwards, also when the call reports an error.
    std::function<int(FileHandle handle)> close;
    // Puts the closed file `replacement` in the place of `replaced`, keeping the replaced
    // file's attributes and security (or under that name, when there is no such file yet).
    // When it fails, both names hold what they held before,
    // and kReplaceNotApplicable asks for a rewrite in place instead (a link, an owner or mode
    // the new file cannot take). Should the old file be moved away and neither file go back
    // under its name, it raises EInOutError naming the file that holds the old content.
    std::function<int(const std::string& replacement, const std::string& replaced)> replace;
    // Makes a completed replace of `name` durable (the folder's entry on POSIX; nothing to do
    // on Windows, whose replace is durable). A file system that cannot flush a folder is not
    // a failure.
    std::function<int(const std::string& name)> syncFolder;
    std::function<int(const std::string& name)> remove;
    // The names of the entries of `folder` (empty: the working directory), "." and ".."
    // left out.
    std::function<int(const std::string& folder, std::vector<std::string>& names)> listFolder;
    // Whether `name` is a folder (a link to one counts); false when it cannot be asked about.
    std::function<bool(const std::string& name)> isFolder;
    // Whether the process with this id is still running. One that cannot be asked about is
    // taken as running, so that nothing of a live process is ever taken for a leftover.
    std::function<bool(std::uint32_t processId)> processRunning;
};

// The platform's real calls.
const FileCalls& platformFileCalls();

// The calls the layer uses: the platform's, unless a test has replaced some of them.
FileCalls& fileCalls();

// The current process's id, which makes temporary file names unique between processes.
std::uint32_t currentProcessId();

}  // namespace bank
