/*
 * Compares the records an import would bring with those it would replace, and turns the answer
 * into an exit status. runDiff reads the source, showImportDiff reads the level and writes the
 * comparison, and an optional<bool> carries the result back: empty for a level that could not be
 * read, otherwise whether anything would change. The level's contents are read before anything
 * goes to out, so a failed read leaves only a message on err.
 */
#include "qbank/diff_command.h"

#include "bank/bank_path.h"
#include "bank/error_box_text.h"
#include "bank/in_out_error.h"
#include "bank/leftover_files.h"
#include "qbank/bank_import.h"
#include "qbank/diff_report.h"
#include "qbank/exit_status.h"
#include "qbank/level_contents.h"

namespace qbank {

LevelContents contentsImportReplaces(const BankFileTarget& target) {
    // The import's clean-up runs first: a backup it would put back under the level's name is
    // what the import replaces.
    std::string current = target.path;
    // The plan is only read here and none of its steps is carried out; if several put a backup
    // back, the last one names the file.
    for (const bank::CleanUpStep& step : bank::planCleanUp(target.path)) {
        if (step.action == bank::CleanUpAction::PutBack) {
            current = bank::pathInFolder(bank::splitPath(target.path).folder, step.file.name);
        }
    }
    return readLevelContents(current);
}

std::optional<bool> showImportDiff(const ImportSource& source, const std::string& level, bool json,
                                   bool stat, TextOut& out, TextOut& err) {
    LevelContents before;
    try {
        before = contentsImportReplaces(source.target);
    } catch (const bank::EInOutError& error) {
        err << "qbank: " << source.target.description() << ": " << bank::errorBoxText(error.what())
            << '\n';
        return std::nullopt;
    }
    const LevelDiff diff = diffLevels(before.records, source.imported.records);
    // An empty diff is not enough for false: a missing file and a source without records have no
    // differing record, yet the import would make the file, so the result is true.
    const bool changes = !diff.empty() || before.partialBytes != 0 || !before.exists;
    if (json) {
        writeDiffJson({level, source.target.name, source.fileName}, diff, stat, out);
        return changes;
    }
    writeDiffText(diff, stat, out);
    if (!before.exists) {
        out << source.target.description() << ": no file yet; an import makes it\n";
    }
    if (before.partialBytes != 0) {
        out << source.target.description() << ": ends in a partial record (" << before.partialBytes
            << " bytes) that the history cannot keep; an import refuses to replace it\n";
    }
    return changes;
}

int runDiff(const DiffOptions& options, TextOut& out, TextOut& err) {
    if (options.source.all) {
        return runDiffAll(options, out, err);
    }
    int status = kExitSuccess;
    const std::optional<ImportSource> source =
        readImportSource(options.source, false, "compared", err, status);
    if (!source) {
        return kExitUsage;
    }
    const std::optional<bool> changes =
        showImportDiff(*source, options.source.level, options.json, options.stat, out, err);
    if (!changes) {
        return kExitUsage;
    }
    return *changes ? kExitFailure : kExitSuccess;
}

}  // namespace qbank
