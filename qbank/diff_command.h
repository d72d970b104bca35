#pragma once
// qbank diff: what an import of a file would change in a level, record by record, without
// writing anything. import --dry-run shows the same.

#include <optional>

#include "qbank/import_command.h"
#include "qbank/import_source.h"
#include "qbank/level_contents.h"
#include "qbank/level_diff.h"
#include "qbank/text_out.h"

namespace qbank {

struct DiffOptions {
    ImportOptions source;  // the level, the file and how to read it; dryRun and newLevel unused
    bool json = false;
    bool stat = false;  // the summary alone
};

// As diff(1) does: 0 when the import would change nothing, 1 when it would change something,
// 2 for a usage error or when the two cannot be compared (a file with problems, a level file
// that cannot be read).
int runDiff(const DiffOptions& options, TextOut& out, TextOut& err);

// What an import of the level replaces, and so what it is compared with: the level's file, or
// the backup that the import's clean-up would put back under its name. Raises EInOutError
// when it cannot be read.
LevelContents contentsImportReplaces(const BankFileTarget& target);

// The level's file compared with the source's records and written to `out`: whether the
// import would change the file; nothing, with the reason on `err`, when the level's file
// cannot be read.
std::optional<bool> showImportDiff(const ImportSource& source, const std::string& level, bool json,
                                   bool stat, TextOut& out, TextOut& err);

}  // namespace qbank
