#pragma once
// diff --all: what an import --all of a whole bank's file (question_bank_file.h) would change,
// level by level, and the questions it would move between levels.

#include "qbank/text/text_out.h"
#include "qbank/transfer/bank_plan.h"
#include "qbank/transfer/import_options.h"

namespace qbank {

// 0 when an import --all would change nothing, 1 when it would, 2 when it cannot tell.
int runDiffAll(const DiffOptions& options, TextOut& out, TextOut& err);

// What an import --all would change, as text: each changed level's diff, the moves between
// levels, and the count (import --all --dry-run shows it too).
void writeBankDiffText(const BankPlan& plan, bool summaryOnly, TextOut& out);

}  // namespace qbank
