#pragma once
// qbank add: new questions from a pack (an export's columns, some of which may be left out)
// appended to a level, through import's reader, checks, history and guarded rewrite; refused
// where a question or a number is in the bank already.

#include "qbank/text/text_out.h"
#include "qbank/transfer/import_options.h"

namespace qbank {

struct AddOptions {
    // The level, the pack and how to read it, --dir, --dry-run, --no-history; allowEmpty and
    // all unused.
    ImportOptions source;
    // Add questions that the bank (or the pack) holds already.
    bool allowDuplicates = false;
};

// 0 when added (or, dry, when they would be; or when the pack holds none: nothing to add);
// 1 when the pack or the bank refuses them (every reason is reported and nothing is written)
// or the level's file cannot be written; 2 for a format or folder that cannot be used.
int runAdd(const AddOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
