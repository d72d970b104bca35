#pragma once
// The history of a bank: before an import, a restore or an undo by qbank replaces a level's
// file, the file's records are kept in the folder ".qbank-history" beside the level files,
// which the quiz never reads, under a name that holds the history's own number, the time and
// what made it (history_name.h). A kept file is written through the level files' own guarded
// rewrite (a temporary file, flushed, renamed, the folder flushed): it is whole or it is not
// there.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"
#include "qbank/levels/history_leftovers.h"
#include "qbank/levels/history_name.h"
#include "qbank/platform/utc_clock.h"

namespace qbank {

inline constexpr std::string_view kHistoryFolderName = ".qbank-history";

// The history folder of the bank in `bankFolder` (empty: the working folder).
std::string historyFolderPath(std::string_view bankFolder);

// Every kept file of the bank (of `level` only, when given), oldest first (keptBefore). None when
// the folder is missing; a folder that cannot be listed raises EInOutError.
std::vector<HistoryEntry> listHistory(std::string_view bankFolder,
                                      const std::optional<std::string>& level);

struct KeptCopy {
    bool kept = false;
    std::string id;      // when kept
    std::string reason;  // why not, when not kept
    std::string path;    // of the kept file, when kept
    // What the clean-up of the history folder found before the copy was made.
    std::vector<HistoryLeftover> leftovers;
};

// Keeps `records`, the content of the level's file that a `command` is about to replace, as
// a new file of the history, written whole before the replace. Only where the history folder
// is missing and the bank's folder takes no new folder (refused access, a read-only file
// system, a name too long) is nothing kept, and the reason says so: the command goes on
// without. Any other failure (a history folder that takes no new file, a full disk, a file in
// the folder's place: kHistoryNotAFolder) raises EInOutError, and the command must then
// replace nothing. The clean-up of the history folder (history_leftovers.h) comes first.
KeptCopy keepInHistory(std::string_view bankFolder, const std::string& level,
                       std::string_view command, std::span<const bank::QuestionRecord> records);
// The same with the time its name shows (historyTimeNow()'s form) given: a test sets the clock.
KeptCopy keepInHistory(std::string_view bankFolder, const std::string& level,
                       std::string_view command, std::span<const bank::QuestionRecord> records,
                       std::string_view time);

// Something other than a folder holds the history folder's name (a file, a link to nothing).
inline constexpr int kHistoryNotAFolder = 0x20000101;

// The history folder made if missing (0), kHistoryNotAFolder when something else holds its
// name, or the error code (io_code) of its making.
int makeHistoryFolder(const std::string& path);

}  // namespace qbank
