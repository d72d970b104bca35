#pragma once
// What tells a file of ours from a file that takes its name after it is gone, so that a
// removal by name removes only the file that was meant. Identity alone does not: a new file
// may be given a deleted file's inode at once; its size and last write differ.

#include <cstdint>
#include <optional>
#include <string>

#include "bank/files/file_calls.h"

namespace bank {

struct FileFingerprint {
    FileIdentity identity;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
    bool operator==(const FileFingerprint&) const = default;
};

// The open file's fingerprint; nothing when the system will not tell.
std::optional<FileFingerprint> fingerprintOf(FileHandle handle);

// Removes `name` only while it still holds the file with `fingerprint`: a file found there in
// its place, or one that cannot be told apart, is left. True when the name is free afterwards
// because of this removal.
bool removeIfStill(const std::string& name, const FileFingerprint& fingerprint);

}  // namespace bank
