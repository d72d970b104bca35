#pragma once
// A question bank file opened for reading only, shared with other readers and writers (the
// quiz game may have it open), so that inspection works on a read-only bank and can never
// change a file. One file per platform: read_only_file_posix.cpp, read_only_file_windows.cpp.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace qbank {

// Every call returns 0 or an error code numbered as qrestore numbers them (Windows' codes:
// 2 for a missing file, 5 for a refused access, ...), so inOutErrorMessage names it.
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // A folder is refused as a refused access, as Windows does.
    int open(const std::filesystem::path& path);
    int size(std::uint64_t& bytes);
    // Reads up to `count` bytes; `done` falls short of `count` only at the end of the file.
    int read(void* buffer, std::size_t count, std::size_t& done);

private:
    std::intptr_t handle_ = -1;  // a descriptor on POSIX, a HANDLE on Windows
};

}  // namespace qbank
