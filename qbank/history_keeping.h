#pragma once
// What the commands that replace a level's file (import, restore, undo) do with the history:
// keep the file before they replace it, and say so.

#include <optional>
#include <string>
#include <string_view>

#include "qbank/bank_file_target.h"
#include "qbank/level_history.h"
#include "qbank/text_out.h"

namespace qbank {

// Keeps the level's file (target.path) in the history of the bank in `folder`, before
// `command` replaces it; a missing file keeps nothing. A file that ends in a partial record
// cannot be kept whole: nothing is kept and nothing must be replaced (the reason is on
// `err`); but where `refusedLater` (a restore, which refuses a damaged file itself), a damaged
// file is quietly not kept. Other failures raise EInOutError; the caller replaces nothing.
std::optional<KeptCopy> keepReplacedLevel(std::string_view folder, const std::string& level,
                                          std::string_view command, const BankFileTarget& target,
                                          TextOut& err, bool refusedLater = false);

// One line for the command's report: the id of the kept file, or why none was kept.
void reportKeptCopy(const BankFileTarget& target, const KeptCopy& kept, TextOut& out);

}  // namespace qbank
