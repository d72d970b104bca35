#pragma once
// qbank diff: what an import of a file would change in a level, record by record, without
// writing anything. import --dry-run shows the same.

#include "qbank/text/text_out.h"
#include "qbank/transfer/import_options.h"

namespace qbank {

// As diff(1) does: 0 when the import would change nothing, 1 when it would change something,
// 2 for a usage error or when the two cannot be compared (a file with problems, a level file
// that cannot be read).
int runDiff(const DiffOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
