#pragma once
// What a path names, as the system knows it: the same file under two names (a hard link, a
// symbolic link, a name the system reads another way) has one identity.

#include <cstdint>
#include <optional>
#include <string>

namespace qbank {

struct FileIdentity {
    std::uint64_t volume = 0;  // device (POSIX); volume serial number (Windows)
    std::uint64_t file = 0;    // inode (POSIX); file index (Windows)
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file at `utf8Path` after the system's own name rules (links followed;
// on Windows, trailing dots and blanks dropped); nothing when there is none or it cannot be
// asked about.
std::optional<FileIdentity> fileIdentity(const std::string& utf8Path);

// Whether `utf8Path` is itself a symbolic link (or, on Windows, another reparse point).
bool isLink(const std::string& utf8Path);

// Moves the file `from` to the name `to`, replacing what that name is (a link is replaced
// itself, never written through): 0 or the error code (io_code).
int renameOver(const std::string& from, const std::string& to);

}  // namespace qbank
