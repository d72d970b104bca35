#pragma once
// Temporary files of a level's rewrite that stayed behind because their process ended before
// it could remove them (killed, or the power went): "<level file>.~qr<process id>", or with
// "-<n>" after the id. A rewrite removes those of its level whose process has ended, and
// inspection lists them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bank {

struct LeftoverFile {
    std::string name;  // the entry's name in the level file's folder
    std::uint32_t processId = 0;
};

// The process id in a temporary file name of `fileName`, or nothing when `entry` is not one.
std::optional<std::uint32_t> leftoverProcessId(std::string_view entry, std::string_view fileName);

// The temporary files beside the level file at `path` (folder and name, UTF-8), in name
// order; none when the folder cannot be listed.
std::vector<LeftoverFile> leftoverFiles(const std::string& path);

// Removes those of them whose process has ended (never one of a process still running, nor
// this process's own). Removing is tidying up: a file that cannot go is left for later.
void removeEndedLeftovers(const std::string& path);

}  // namespace bank
