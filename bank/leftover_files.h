#pragma once
// Temporary files of a level's rewrite that stayed behind because their process ended before
// it could remove them (killed, or the power went): "<level file>.~qr<process id>", or with
// "-<n>" after the id, and a Windows replace's backup of the old content (the same name and
// "b"). A rewrite clears up those of its level whose process has ended, and inspection lists
// them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bank {

struct LeftoverFile {
    std::string name;  // the entry's name in the level file's folder
    std::uint32_t processId = 0;
    bool backup = false;  // the old content kept by a replace that could not finish
};

// What the name `entry` says when it is a temporary file or a backup of `fileName`.
std::optional<LeftoverFile> leftoverOf(std::string_view entry, std::string_view fileName);

// The temporary files beside the level file at `path` (folder and name, UTF-8), in name
// order; none when the folder cannot be listed.
std::vector<LeftoverFile> leftoverFiles(const std::string& path);

// Clears up after the rewrites of the level file at `path` whose process has ended (never
// one of a process still running, nor this process's own), before a rewrite reads the file:
// - a temporary file goes;
// - a backup goes back under the level file's name when there is no level file: the process
//   ended between the replace's two moves, and the backup is the only copy of the questions;
// - a backup goes when the level file is there: the replace finished before its process
//   ended.
// This is tidying up: a file that cannot go or go back is left for later (and listed).
void recoverEndedRewrites(const std::string& path);

}  // namespace bank
