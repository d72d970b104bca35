#pragma once
// What a command that rewrote one level's records says when it ends: the clean-up's steps,
// then the rewrite's line or why nothing was done, then the copy kept in the history.

#include <string>
#include <string_view>
#include <vector>

#include "bank/base/in_out_error.h"
#include "bank/protocols/leftover_files.h"
#include "bank/protocols/level_file_writer.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/history_keeping.h"
#include "qbank/text/text_out.h"

namespace qbank {

// `done` is what the line says after the level ("imported 3 records from f.csv").
int reportRewrite(const BankFileTarget& target, const std::vector<bank::CleanUpStep>& cleanUp,
                  const bank::RewriteOutcome& outcome, const KeptCopy& kept,
                  const std::string& done, TextOut& out);

// The rewrite failed with `error`: the copy kept for it goes when the level is as it was.
// `pastTense` is what was then not done ("imported", "added").
int reportFailedRewrite(const BankFileTarget& target, const std::vector<bank::CleanUpStep>& cleanUp,
                        KeptCopy& kept, const bank::EInOutError& error, std::string_view pastTense,
                        TextOut& out, TextOut& err);

}  // namespace qbank
