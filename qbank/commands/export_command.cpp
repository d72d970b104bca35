/*
 * Reads a level's file into rows, turns them into CSV, JSON or workbook text in memory, and writes
 * that text in one go at the end. Both ways through, one level or the whole bank, rest on
 * rowsOfLevelFile, which gives either the complete rows or none, so a faulty file leads to no
 * output at all. Warnings about spreadsheets and about files lying beside the level go to `err`
 * and do not stop an export. Standard output may be carrying the export itself, which is why a
 * successful write is announced only when a file was named.
 */
#include "qbank/commands/export_command.h"

#include <array>
#include <span>
#include <vector>

#include "bank/bank_file_inspection.h"
#include "bank/base/in_out_error.h"
#include "bank/records/prize_levels.h"
#include "qbank/formats/question_bank_file.h"
#include "qbank/formats/question_file.h"
#include "qbank/formats/record_row.h"
#include "qbank/formats/spreadsheet_text.h"
#include "qbank/formats/warning_tally.h"
#include "qbank/levels/bank_file_problems.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/bank_folder.h"
#include "qbank/platform/input_file.h"
#include "qbank/platform/user_file.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/text_out.h"
#include "qbank/transfer/output_file_check.h"
#include "qbank/transfer/transfer_target.h"
#include "text_formats/error_box_text.h"

namespace qbank {

namespace {

// Warns about the texts that a spreadsheet would not keep as the file holds them, one line
// per kind of change; the file is written all the same, unchanged.
void warnAboutSpreadsheets(std::span<const RecordRow> rows, QuestionFormat format,
                           const BankFileTarget& target, TextOut& err) {
    // Past this point the format is CSV or xlsx, which the two-way choice below relies on.
    if (format == QuestionFormat::Json) {
        return;
    }
    const SpreadsheetFile file =
        format == QuestionFormat::Csv ? SpreadsheetFile::Csv : SpreadsheetFile::Xlsx;
    WarningTally tally;
    std::size_t records = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Set by the first changed text and added once per record below, so a record with three
        // changed texts counts as 1 in the summary, while the tally gets an entry for each change.
        bool named = false;
        for (const RowField field : kTextFields) {
            const std::string& text = rows[i][field];
            for (const SpreadsheetChange& change : spreadsheetChanges(text, file)) {
                tally.add(change.kind,
                          "record " + std::to_string(i + 1) + ", " + rowFieldName(field), text,
                          change.locales);
                named = true;
            }
        }
        records += named ? 1 : 0;
    }
    if (records == 0) {
        return;
    }
    err << "qbank: warning: " << target.description() << ": " << records
        << (records == 1 ? " record holds" : " records hold")
        << " texts that a spreadsheet changes when it opens this file; the file holds them as "
           "they are"
        << (file == SpreadsheetFile::Csv
                ? ", and --format xlsx keeps them through a spreadsheet as well\n"
                : "\n");
    // Turns a kind's number back into words: the number indexes spreadsheetChangeKinds(), and the
    // locales are named only for kinds that depend on them.
    const auto heading = [](std::size_t kind, LocaleSet locales) {
        const SpreadsheetChangeKind& what = spreadsheetChangeKinds()[kind];
        return std::string(what.what) + (what.byLocale ? " in " + localeSetName(locales) : "");
    };
    for (const std::string& line : tally.lines(heading)) {
        err << "qbank: warning: " << line << '\n';
    }
}
// The rows of the level's file; nothing (with every fault on `err`) when the file is missing,
// unreadable or holds what no exported row can carry. `opened` and `missing` say why not.
std::optional<std::vector<RecordRow>> rowsOfLevelFile(const BankFileTarget& target, TextOut& err,
                                                      bool reportMissing, bool& opened,
                                                      bool& missing) {
    // Both flags are set afresh on each call. Three endings differ: rows returned; not opened,
    // with `missing` telling file-not-found from other errors; opened but refused for its content.
    missing = false;
    opened = true;
    // Only as many records as a level may hold are kept: a file with more is refused anyway.
    std::vector<RecordRow> rows;
    std::vector<std::string> recordFaults;
    const bank::BankFileReport report = bank::inspectBankFile(
        target.path, [&](std::uint64_t position, const bank::QuestionRecord& record) {
            for (const std::string& fault : recordProblems(record)) {
                recordFaults.push_back("record " + std::to_string(position) + ": " + fault);
            }
            // The faults of this record are already in the list, so neither a faulty record nor
            // one after it is kept. Faults are still gathered from the records that follow, so
            // that a single run names them.
            if (rows.size() < kMaxImportedRecords && recordFaults.empty()) {
                rows.push_back(rowFromRecord(record));
            }
        });
    if (!report.opened) {
        opened = false;
        missing = report.errorCode == bank::io_code::kFileNotFound;
        // A caller that passes false for `reportMissing` deals with a missing file itself; other
        // failures to open are reported either way.
        if (!missing || reportMissing) {
            err << "qbank: " << target.description() << ": "
                << text_formats::errorBoxText(bank::inOutErrorMessage(report.errorCode)) << '\n';
        }
        return std::nullopt;
    }
    std::vector<std::string> faults;
    // Problems are split by whether they touch the records: those in `besides` only warn, those in
    // `faults` refuse the file. A kind not named below lands in `faults`.
    std::vector<BankFileProblem> besides;
    for (const BankFileProblem& problem : problemsOf(report)) {
        if (problem.kind == "leftover-files" || problem.kind == "backup-file" ||
            problem.kind == "prepared-file") {
            // They lie beside the file and are none of its content, which is whole.
            err << "qbank: warning: " << target.description() << ": " << problem.message << '\n';
            besides.push_back(problem);
        } else {
            faults.push_back(problem.message);
        }
    }
    for (const std::string& advice : advicesOf(besides)) {
        err << "qbank: warning: " << advice << '\n';
    }
    // The file's own faults come first, then its records', and a single one of either sort is
    // enough to refuse the file.
    faults.insert(faults.end(), recordFaults.begin(), recordFaults.end());
    if (!faults.empty()) {
        // An export that left out what the file holds would not come back as the same file.
        for (const std::string& fault : faults) {
            err << "qbank: " << target.description() << ": " << fault << '\n';
        }
        return std::nullopt;
    }
    return rows;
}

// `what` opens the success line, as in "1 level, 12 records exported to bank.json". On standard
// output that line is left out, since it would end up inside the exported text.
int writeExport(const ExportOptions& options, const std::string& text, const std::string& what,
                TextOut& out, TextOut& err) {
    if (options.output.empty() || options.output == kStandardStream) {
        out << text;  // a failed write is reported when the output is flushed at the end
        return kExitSuccess;
    }
    // An empty string from writeWholeFile means success; otherwise it is the reason to show.
    if (const std::string failure = writeWholeFile(options.output, text); !failure.empty()) {
        err << "qbank: " << options.output << ": " << failure << '\n';
        return kExitFailure;
    }
    out << what << " exported to " << options.output << '\n';
    return kExitSuccess;
}

std::string recordCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " record" : " records");
}

// Every prize level that has a file, in prize order, one sheet or JSON level each.
int exportAll(const ExportOptions& options, QuestionFormat format, TextOut& out, TextOut& err) {
    if (format == QuestionFormat::Csv) {
        err << "qbank: export --all writes an .xlsx workbook (a sheet per level) or a JSON "
               "file; CSV holds one level: export the levels one by one, or give --format xlsx "
               "or json\n";
        return kExitUsage;
    }
    if (!usableBankFolder(options.folder, err)) {
        return kExitUsage;
    }
    std::vector<LevelRows> levels;
    std::size_t records = 0;
    // A faulty level does not end the loop: the remaining levels are read too, so that their
    // faults show in the same run, and the refusal comes after the last one.
    bool faulty = false;
    for (const std::uint32_t amount : bank::PrizeLevels) {
        const BankFileTarget target = levelTarget(std::to_string(amount), options.folder);
        bool opened = false;
        bool missing = false;
        std::optional<std::vector<RecordRow>> rows =
            rowsOfLevelFile(target, err, false, opened, missing);
        if (missing) {
            // A level without a file has nothing to edit; its sheet would make one on import.
            err << "qbank: " << target.description() << ": no file; left out\n";
            continue;
        }
        if (!rows) {
            faulty = true;
            continue;
        }
        warnAboutSpreadsheets(*rows, format, target, err);
        // Counted before the move below, which hands the rows over to the new entry.
        records += rows->size();
        levels.push_back({target.name, std::move(*rows)});
    }
    if (faulty) {
        err << "qbank: nothing exported: a level's file holds what an export cannot carry\n";
        return kExitFailure;
    }
    // Reached only when the levels were all missing, as a faulty one has already returned.
    if (levels.empty()) {
        err << "qbank: nothing exported: no prize level has a file in "
            << (options.folder.empty() ? std::string("the working folder") : options.folder)
            << '\n';
        return kExitFailure;
    }
    const std::string text =
        format == QuestionFormat::Xlsx ? writeBankXlsx(levels) : writeBankJson(levels);
    return writeExport(options, text,
                       std::to_string(levels.size()) + (levels.size() == 1 ? " level, " : " levels, ") +
                           recordCount(records),
                       out, err);
}

}  // namespace

int runExport(const ExportOptions& options, TextOut& out, TextOut& err) {
    const bool toStandardOutput = options.output.empty() || options.output == kStandardStream;
    // Settled before a level is read; the refusal brings its own exit status.
    if (!toStandardOutput) {
        if (const std::optional<RefusedOutput> refused =
                refusedOutput(options.output, options.folder)) {
            err << "qbank: " << refused->message << '\n';
            return refused->exitStatus;
        }
    }
    // Standard output is passed as an empty name, so that "-" is not taken for a file name; with
    // no format given either, CSV is the result.
    const OrRefusal<QuestionFormat> chosenFormat =
        transferFormat(options.format, toStandardOutput ? std::string() : options.output);
    if (!chosenFormat) {
        return report(chosenFormat.refusal(), err);
    }
    const QuestionFormat format = *chosenFormat;
    if (options.all) {
        return exportAll(options, format, out, err);
    }
    const OrRefusal<BankFileTarget> levelFile = transferSourceFile(options.level, options.folder);
    if (!levelFile) {
        return report(levelFile.refusal(), err);
    }
    const BankFileTarget& target = *levelFile;
    bool opened = false;
    bool missing = false;
    const std::optional<std::vector<RecordRow>> read =
        rowsOfLevelFile(target, err, true, opened, missing);
    if (!read) {
        // When the file could not be opened, rowsOfLevelFile has already said so; this line is for
        // one that opened and was refused for its content.
        if (opened) {
            err << "qbank: nothing exported: the file holds what an export cannot carry\n";
        }
        return kExitFailure;
    }
    const std::vector<RecordRow>& rows = *read;
    // The workbook and JSON writers are given the level's file name as well; CSV has no place for
    // it, so an import of that file has to be told the level.
    const std::string text = format == QuestionFormat::Csv ? writeQuestionCsv(rows)
                             : format == QuestionFormat::Xlsx
                                 ? writeQuestionXlsx(rows, target.levelFileName)
                                 : writeQuestionJson(rows, target.levelFileName);
    warnAboutSpreadsheets(rows, format, target, err);
    return writeExport(options, text, target.description() + ": " + recordCount(rows.size()), out,
                       err);
}

}  // namespace qbank
