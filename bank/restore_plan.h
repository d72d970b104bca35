#pragma once
// What restoring a level would keep and drop, found without writing anything: the level's
// file is read by the restore's own read loop with the restore's options (the same open, with
// write access, and the same reads), so a dry run meets the errors that the restore's read
// phase would meet, a read-only file's refusal included.

#include <cstdint>
#include <string>

namespace bank {

struct RestorePlan {
    std::uint64_t kept = 0;     // records whose Status is 1
    std::uint64_t dropped = 0;  // all others
};

// Raises EInOutError where the restore would: a missing or refused file, a partial last
// record, more records than a restore can hold.
RestorePlan planLevelRestore(const std::string& fileName);

}  // namespace bank
