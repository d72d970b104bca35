#pragma once
// import --all: a whole bank's file (question_bank_file.h), every level of it read and checked
// before anything is written, and the changed levels committed together
// (bank/level_commit.h).

#include "qbank/text/text_out.h"
#include "qbank/transfer/import_options.h"

namespace qbank {

// 0 when imported (or, dry, when it would be); 1 when the file has problems (each reported
// with its sheet or line, and nothing written) or the commit failed; 2 for a usage error.
int runImportAll(const ImportOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
