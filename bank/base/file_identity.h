#pragma once
// What the file layer and each platform's calls name an open file by, and what tells one file
// from another whatever its names.

#include <cstdint>

namespace bank {

// A descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;

// What tells one file from another whatever its names: device and inode on POSIX, volume
// serial number and file index on Windows. Two names with one identity are one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};

}  // namespace bank
