#pragma once
// qbank history: the level files that imports, restores and undos by qbank replaced, kept
// in the bank's history folder (level_history.h); and, when asked, their pruning.

#include <optional>
#include <string>

#include "qbank/text/text_out.h"

namespace qbank {

struct HistoryOptions {
    std::optional<std::string> level;  // UTF-8 level text; every level when not given
    std::string folder;                // UTF-8; the bank's folder, empty for the working folder
    // Removes all but the newest `keep` files of each level (of `level` only, when given).
    std::optional<std::size_t> keep;
};

// 0 when listed (or pruned), 1 when the history cannot be read or a file cannot be removed,
// 2 when the folder cannot be used.
int runHistory(const HistoryOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
