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

#include "bank/records/question_record.h"
#include "qbank/levels/history_folder.h"
#include "qbank/levels/history_leftovers.h"
#include "qbank/platform/utc_clock.h"

namespace qbank {

struct KeptCopy {
    bool kept = false;
    std::string id{};      // when kept
    std::string reason{};  // why not, when not kept
    std::string path{};    // of the kept file, when kept
    // What the clean-up of the history folder found before the copy was made.
    std::vector<HistoryLeftover> leftovers{};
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

}  // namespace qbank
