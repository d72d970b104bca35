#pragma once
// The history folder of a bank, ".qbank-history" beside the level files: where it is, its
// making, and the kept files it lists (history_name.h). What keeps a file in it is
// level_history.h; the clean-up of what a keep left is history_leftovers.h.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qbank/levels/history_name.h"

namespace qbank {

inline constexpr std::string_view kHistoryFolderName = ".qbank-history";

// The history folder of the bank in `bankFolder` (empty: the working folder).
std::string historyFolderPath(std::string_view bankFolder);

// Every kept file of the bank (of `level` only, when given), oldest first (keptBefore). None when
// the folder is missing; a folder that cannot be listed raises EInOutError.
std::vector<HistoryEntry> listHistory(std::string_view bankFolder,
                                      const std::optional<std::string>& level);

// Something other than a folder holds the history folder's name (a file, a link to nothing).
inline constexpr int kHistoryNotAFolder = 0x20000101;

// The history folder made if missing (0), kHistoryNotAFolder when something else holds its
// name, or the error code (io_code) of its making.
int makeHistoryFolder(const std::string& path);

// What a command is told when something else holds the folder's name.
std::string historyNotAFolderMessage();

}  // namespace qbank
