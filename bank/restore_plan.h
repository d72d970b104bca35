#pragma once
// What restoring a level would do, found without writing anything: first what the clean-up
// of ended rewrites would do (put a backup back, remove a temporary file, leave one), then
// what the restore would keep and drop. The level's file (or the backup that the clean-up
// would put back under its name) is read by the restore's own read loop with the restore's
// options (the same open, with write access, and the same reads), so a dry run meets the
// errors that the restore's read phase would meet, a read-only file's refusal included.

#include <cstdint>
#include <string>
#include <vector>

#include "bank/protocols/leftover_files.h"

namespace bank {

struct RestorePlan {
    std::vector<CleanUpStep> cleanUp;
    std::uint64_t kept = 0;     // records whose Status is 1
    std::uint64_t dropped = 0;  // all others
};

// Fills `plan`, the clean-up first; raises EInOutError where the restore would (a missing or
// refused file, a partial last record, more records than a restore can hold), with the
// clean-up already filled in.
void planLevelRestore(const std::string& path, RestorePlan& plan);

}  // namespace bank
