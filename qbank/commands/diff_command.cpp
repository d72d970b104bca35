/*
 * Reads the import source, or hands over to runDiffAll for a whole bank, then has showImportDiff
 * compare it with the level and turns the answer into diff's exit statuses.
 */
#include "qbank/commands/diff_command.h"

#include "qbank/text/exit_status.h"
#include "qbank/transfer/import_diff.h"
#include "qbank/transfer/import_source.h"
#include "qbank/transfer/whole_bank_diff.h"

namespace qbank {

int runDiff(const DiffOptions& options, TextOut& out, TextOut& err) {
    if (options.source.all) {
        return runDiffAll(options, out, err);
    }
    const OrRefusal<ImportSource> source = readImportSource(options.source, SourceUse::kDiff);
    if (!source) {
        // Whatever made the comparison impossible, diff(1)'s status for trouble.
        report(source.refusal(), err);
        return kExitUsage;
    }
    // Kept off `out`, which carries the comparison itself, so that JSON output stays readable by a
    // program.
    for (const std::string& warning : source->warnings) {
        err << warning;
    }
    switch (showImportDiff(*source, options.source.level, options.json, options.stat, out, err)) {
        case ImportDiff::kNoChange:
            return kExitSuccess;
        case ImportDiff::kChanges:
            return kExitFailure;
        case ImportDiff::kLevelUnreadable:
            break;
    }
    return kExitUsage;
}

}  // namespace qbank
