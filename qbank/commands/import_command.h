#pragma once
// qbank import: a level's file built from a CSV, JSON or xlsx file of rows (question_file.h),
// written through the same guarded rewrite as a restore, or not at all.

#include "qbank/text/text_out.h"
#include "qbank/transfer/import_options.h"

namespace qbank {

// 0 when imported (or, dry, when it would be); 1 when the rows have problems (every one is
// reported and the bank is untouched) or the level's file cannot be written; 2 for a format
// or folder that cannot be used.
int runImport(const ImportOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
