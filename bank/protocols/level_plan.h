#pragma once
// What a level file held when a writer planned its new content, and the check, made right
// before the new content takes the level's place, that it still holds it: a writer commits
// only over what it planned against, or writes nothing.
//
// The check is sound without a lock that spans it: a writer's own temporary (or prepared)
// file is in the folder, held, before it looks, and stays until its replace is done. So of two
// writers of one level, the later to look sees the other's file, or sees the level the other
// has already replaced; either way it refuses. Both may refuse; neither overwrites the other.

#include <cstdint>
#include <string>
#include <string_view>

#include "bank/files/file_calls.h"

namespace bank {

struct PlannedLevel {
    bool exists = false;
    FileIdentity identity;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;  // contentHash of its bytes
    bool operator==(const PlannedLevel&) const = default;
};

// What the level file at `path` holds now (missing: exists false). Raises EInOutError when it
// cannot be read.
PlannedLevel planLevel(const std::string& path);
// The same, with the bytes it read and hashed in `bytes` (empty for a missing file): a writer
// that builds on the level's content (an add) plans against exactly what it builds on.
PlannedLevel planLevel(const std::string& path, std::string& bytes);

// Raises EInOutError(io_code::kLevelChanged) when the level file at `path` no longer holds
// `planned`, or another writer's temporary or prepared file of the level is at work beside it
// (any but `ownFile`, a plain name in the level's folder).
void requireUnchanged(const std::string& path, const PlannedLevel& planned,
                      std::string_view ownFile);

}  // namespace bank
