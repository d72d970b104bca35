#pragma once
// The recovery that runs before anything reads or rewrites a level file: a commit of several
// levels that ended early is finished or undone first (level_commit.h), for it may have left
// any level of the folder in its old state; then what ended rewrites of the level left beside
// it is cleared (leftover_files.h).

#include <string>
#include <vector>

#include "bank/protocols/leftover_files.h"

namespace bank {

// Finishes or undoes an interrupted commit in the folder of the level file at `path`, then
// does the clean-up of ended rewrites of that level and tells what that clean-up did. Never
// fails: what the commit's recovery cannot prove it keeps and names (finishInterruptedCommit).
std::vector<CleanUpStep> recoverLevelFile(const std::string& path);

}  // namespace bank
