#pragma once
// What the commands that replace a level's file (import, restore, undo) do with the history:
// keep the file before they replace it, whole, or replace nothing; take the copy back when
// the replace then fails; and say so.

#include <optional>
#include <string>
#include <string_view>

#include "bank/base/in_out_error.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/level_history.h"
#include "qbank/text/text_out.h"

namespace qbank {

// Keeps the level's file (target.path) in the history of the bank in `folder`, before
// `command` replaces it; a missing file keeps nothing, and so does `noHistory` (the user's
// --no-history). Where the copy cannot be kept whole (a history folder that takes no file, a
// full disk, a file in its place, a level file that ends in a partial record), nothing is
// kept and nothing must be replaced: the reason is on `err` and the result is empty. But
// where `refusedLater` (a restore, which refuses a damaged file itself), a damaged file is
// quietly not kept.
std::optional<KeptCopy> keepReplacedLevel(std::string_view folder, const std::string& level,
                                          std::string_view command, const BankFileTarget& target,
                                          TextOut& err, bool noHistory, bool refusedLater = false);

// After the replace that `kept` was made for failed: the copy goes again where the level's
// file still holds exactly its bytes (the command changed nothing, and the copy holds
// nothing that is not there), so that a failed command leaves no entry. True when it went.
bool dropUnusedCopy(const BankFileTarget& target, KeptCopy& kept);

// One line for the command's report: the id of the kept file, or why none was kept; and
// before it what the history folder's clean-up did.
void reportKeptCopy(const BankFileTarget& target, const KeptCopy& kept, TextOut& out);

// The words for a failure of a command that writes: "no space left on the disk" for a full
// disk, whichever platform's code says so; the layer's message otherwise.
std::string writeFailureText(const bank::EInOutError& error);

}  // namespace qbank
