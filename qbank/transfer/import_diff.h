#pragma once
// What an import of one level would change, shown as diff and import --dry-run show it.

#include <string>

#include "qbank/text/text_out.h"
#include "qbank/transfer/import_source.h"

namespace qbank {

enum class ImportDiff {
    kNoChange,         // the level's file would keep its bytes
    kChanges,          // the import would change the file (or make it)
    kLevelUnreadable,  // the level's file cannot be read; the reason is on `err`
};

// The level's file compared with the source's records, the differences written to `out`.
ImportDiff showImportDiff(const ImportSource& source, const std::string& level, bool json,
                          bool stat, TextOut& out, TextOut& err);

}  // namespace qbank
