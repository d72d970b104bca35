#pragma once
// What every command does first: finish or undo a commit of several levels that ended early
// in the bank's folder (bank/level_commit.h), and say what was done.

#include <string>

#include "qbank/text/text_out.h"

namespace qbank {

// Runs the recovery in `folder` and tells on `err` what it did or kept; nothing when there
// was nothing to do.
void finishInterruptedCommitFirst(const std::string& folder, TextOut& err);

}  // namespace qbank
