#pragma once
// Every whole record of a level file, read without changing it: what diff compares and what
// the history keeps.

#include <cstdint>
#include <string>
#include <vector>

#include "bank/records/question_record.h"

namespace qbank {

struct LevelContents {
    bool exists = false;  // a missing file is an empty level
    std::vector<bank::QuestionRecord> records;
    // Bytes of a partial last record after the whole ones (0 for a sound file).
    std::uint64_t partialBytes = 0;
};

// The file at `path` (UTF-8), opened read-only, read whole, past 3500 records too. A failure
// other than a missing file raises EInOutError.
LevelContents readLevelContents(const std::string& path);

}  // namespace qbank
