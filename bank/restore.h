#pragma once
// The two things qrestore does: make every question of one prize level available again,
// or of all fifteen levels in ascending order. Both work on the question bank files in the
// folder they are told (UTF-8), or without one in the process's working directory, which
// nothing here ever changes; both raise EInOutError at the first failing step.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/protocols/leftover_files.h"
#include "bank/protocols/level_file_writer.h"

namespace bank {

// What one level's restore did besides the restore itself.
struct LevelRestore {
    std::vector<CleanUpStep> cleanUp;  // the recovery before the read (recoverLevelFile)
    RewriteOutcome rewrite;
};

// The restore of the level file at `path` (folder and name, UTF-8): the body of both
// operations below, for a caller that reports more than they return. `result` is filled as
// the restore goes, so that after an EInOutError it still tells what the clean-up did. With
// `planned` (what a caller noted before it kept a copy and before this read), the level is
// replaced only while it still holds that: else EInOutError(io_code::kLevelChanged), and
// nothing is written.
void restoreLevelFile(const std::string& path, LevelRestore& result,
                      const PlannedLevel* planned = nullptr);
LevelRestore restoreLevelFile(const std::string& path);

// Restores the level whose file is "dane" + levelText + ".dat". levelText is UTF-8 and is
// used verbatim (not trimmed, not checked against the prize levels; empty names dane.dat).
void RestoreLevel(std::string_view levelText);
void RestoreLevel(std::string_view levelText, std::string_view folder);

// Restores the fifteen PrizeLevels from 100 to 1000000, calling OnLevelRestored after each
// level's file has been rewritten and closed. Stops at the first level that fails.
void RestoreAllLevels(const std::function<void()>& OnLevelRestored);
void RestoreAllLevels(const std::function<void()>& OnLevelRestored, std::string_view folder);

}  // namespace bank
