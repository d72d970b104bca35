#include "qbank/commands/import_command.h"

#include <string>
#include <vector>

#include "bank/base/in_out_error.h"
#include "bank/protocols/bank_recovery.h"
#include "bank/protocols/leftover_files.h"
#include "bank/protocols/level_file_writer.h"
#include "qbank/formats/question_file.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/clean_up_report.h"
#include "qbank/levels/history_keeping.h"
#include "qbank/levels/level_rewrite_report.h"
#include "qbank/text/exit_status.h"
#include "qbank/transfer/import_diff.h"
#include "qbank/transfer/import_source.h"
#include "qbank/transfer/whole_bank_import.h"

namespace qbank {
namespace {

// "from FILE" and what the report adds to it: the leftovers that longer texts replaced, and
// whose word the level is.
std::string importedFrom(const ImportSource& source) {
    const ImportedQuestions& imported = source.imported;
    const std::size_t count = imported.records.size();
    std::string text =
        std::to_string(count) + (count == 1 ? " record" : " records") + " from " + source.fileName;
    if (imported.replacedLeftovers != 0) {
        text += "; longer texts replaced " + std::to_string(imported.replacedLeftovers) +
                (imported.replacedLeftovers == 1 ? " byte" : " bytes") +
                " of leftovers that raw listed beyond their old ends";
    }
    // A CSV file (or a sheet or JSON file that names no level's file) cannot say which level
    // it holds: the report says whose word the level is.
    if (!imported.fileName) {
        text +=
            "; the file does not say which level it holds, so the level is the one given on "
            "the command line";
    }
    return text;
}

int dryRun(const ImportOptions& options, const ImportSource& source, TextOut& out, TextOut& err) {
    const BankFileTarget& target = source.target;
    reportCleanUp(target.description(), bank::planCleanUp(target.path), true, out);
    out << target.description() << ": would import " << importedFrom(source) << '\n';
    if (showImportDiff(source, options.level, false, false, out, err) ==
        ImportDiff::kLevelUnreadable) {
        return kExitFailure;
    }
    out << "dry run: no file was changed\n";
    return kExitSuccess;
}

int importLevel(const ImportOptions& options, const ImportSource& source, TextOut& out,
                TextOut& err) {
    const BankFileTarget& target = source.target;
    bank::RewriteOutcome outcome;
    KeptCopy kept;
    // The clean-up comes first, so that a backup it puts back under the level's name is what
    // the history keeps before the import replaces it.
    std::vector<bank::CleanUpStep> cleanUp = bank::recoverLevelFile(target.path);
    try {
        // What the history keeps is what the import replaces: noted first, and the import
        // replaces the level only while it still holds that.
        const bank::PlannedLevel planned = bank::planLevel(target.path);
        // The file it replaces goes into the history first, whole, or nothing is replaced.
        const std::optional<KeptCopy> keeping = keepReplacedLevel(
            options.folder, options.level, "import", target, err, options.noHistory);
        if (!keeping) {
            reportCleanUp(target.description(), cleanUp, false, out);
            return kExitFailure;
        }
        kept = *keeping;
        std::vector<bank::CleanUpStep> later;
        outcome = bank::writeLevelRecords(target.path, source.imported.records, later, &planned);
        cleanUp.insert(cleanUp.end(), later.begin(), later.end());
    } catch (const bank::EInOutError& error) {
        return reportFailedRewrite(target, cleanUp, kept, error, "imported", out, err);
    }
    return reportRewrite(target, cleanUp, outcome, kept, "imported " + importedFrom(source), out);
}

}  // namespace

int runImport(const ImportOptions& options, TextOut& out, TextOut& err) {
    if (options.all) {
        return runImportAll(options, out, err);
    }
    const OrRefusal<ImportSource> source = readImportSource(options, SourceUse::kImport);
    if (!source) {
        return report(source.refusal(), err);
    }
    for (const std::string& warning : source->warnings) {
        err << warning;
    }
    const BankFileTarget& target = source->target;
    if (source->imported.records.empty() && !options.allowEmpty) {
        err << "qbank: " << source->fileName << ": no records; importing it would leave "
            << target.description() << " empty; give --allow-empty if that is what you mean\n"
            << "qbank: nothing imported; " << target.description() << " is left untouched\n";
        return kExitFailure;
    }
    return options.dryRun ? dryRun(options, *source, out, err)
                          : importLevel(options, *source, out, err);
}

}  // namespace qbank
