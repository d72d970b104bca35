#include "qbank/commands/import_command.h"

#include "bank/in_out_error.h"
#include "bank/leftover_files.h"
#include "bank/level_file_writer.h"
#include "qbank/commands/diff_command.h"
#include "qbank/formats/question_file.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/clean_up_report.h"
#include "qbank/levels/history_keeping.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/text_out.h"
#include "qbank/transfer/bank_import.h"
#include "qbank/transfer/import_source.h"

namespace qbank {

int runImport(const ImportOptions& options, TextOut& out, TextOut& err) {
    if (options.all) {
        return runImportAll(options, out, err);
    }
    int status = kExitSuccess;
    const std::optional<ImportSource> source =
        readImportSource(options, true, "imported", err, status);
    if (!source) {
        return status;
    }
    const BankFileTarget& target = source->target;
    const std::string& fileName = source->fileName;
    const ImportedQuestions& imported = source->imported;

    const std::size_t count = imported.records.size();
    if (count == 0 && !options.allowEmpty) {
        err << "qbank: " << fileName << ": no records; importing it would leave "
            << target.description() << " empty; give --allow-empty if that is what you mean\n"
            << "qbank: nothing imported; " << target.description() << " is left untouched\n";
        return kExitFailure;
    }
    const char* noun = count == 1 ? " record" : " records";
    std::string replaced;
    if (imported.replacedLeftovers != 0) {
        replaced = "; longer texts replaced " + std::to_string(imported.replacedLeftovers) +
                   (imported.replacedLeftovers == 1 ? " byte" : " bytes") +
                   " of leftovers that raw listed beyond their old ends";
    }
    // A CSV file (or a sheet or JSON file that names no level's file) cannot say which level
    // it holds: the report says whose word the level is.
    const std::string levelSaid =
        imported.fileName ? ""
                          : "; the file does not say which level it holds, so the level is the "
                            "one given on the command line";
    if (options.dryRun) {
        reportCleanUp(target.description(), bank::planCleanUp(target.path), true, out);
        out << target.description() << ": would import " << count << noun << " from " << fileName
            << replaced << levelSaid << '\n';
        if (!showImportDiff(*source, options.level, false, false, out, err)) {
            return kExitFailure;
        }
        out << "dry run: no file was changed\n";
        return kExitSuccess;
    }
    bank::RewriteOutcome outcome;
    KeptCopy kept;
    // The clean-up comes first, so that a backup it puts back under the level's name is what
    // the history keeps before the import replaces it.
    std::vector<bank::CleanUpStep> cleanUp = bank::recoverEndedRewrites(target.path);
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
        outcome = bank::writeLevelRecords(target.path, imported.records, later, &planned);
        cleanUp.insert(cleanUp.end(), later.begin(), later.end());
    } catch (const bank::EInOutError& error) {
        reportCleanUp(target.description(), cleanUp, false, out);
        const bool unchanged = dropUnusedCopy(target, kept);
        reportKeptCopy(target, kept, out);
        err << "qbank: " << target.description() << ": " << writeFailureText(error)
            << (unchanged ? "; nothing imported, the file is as it was" : "; nothing imported")
            << '\n';
        return kExitFailure;
    }
    reportCleanUp(target.description(), cleanUp, false, out);
    out << target.description() << ": imported " << count << noun << " from " << fileName
        << replaced << levelSaid
        << (outcome.inPlace ? "; rewritten in place (the file could not be replaced), so a "
                              "crash part-way would have lost questions"
                            : "")
        << '\n';
    reportKeptCopy(target, kept, out);
    return kExitSuccess;
}

}  // namespace qbank
