/*
 * Turns a level's file into CSV, XLSX or JSON text and sends it to standard output or to a file.
 * runExport settles the output and the format first, then inspects the level once, gathering rows
 * and faults side by side. A single fault stops the export before any of it is written, while
 * leftover files and texts a spreadsheet would alter lead only to warnings on err. The complete
 * text is built in memory before it is sent out.
 */
#include "qbank/export_command.h"

#include <array>
#include <span>
#include <vector>

#include "bank/bank_file_inspection.h"
#include "bank/error_box_text.h"
#include "bank/in_out_error.h"
#include "qbank/bank_file_problems.h"
#include "qbank/bank_file_target.h"
#include "qbank/exit_status.h"
#include "qbank/input_file.h"
#include "qbank/output_file_check.h"
#include "qbank/question_file.h"
#include "qbank/record_row.h"
#include "qbank/spreadsheet_text.h"
#include "qbank/text_out.h"
#include "qbank/transfer_setup.h"
#include "qbank/warning_tally.h"
#include "qbank/whole_file.h"

namespace qbank {

namespace {

// Warns about the texts that a spreadsheet would not keep as the file holds them, one line
// per kind of change; the file is written all the same, unchanged.
void warnAboutSpreadsheets(std::span<const RecordRow> rows, QuestionFormat format,
                           const BankFileTarget& target, TextOut& err) {
    // Past this point the format is Csv or Xlsx, which is what lets the choice below treat
    // everything but Csv as Xlsx.
    if (format == QuestionFormat::Json) {
        return;
    }
    const SpreadsheetFile file =
        format == QuestionFormat::Csv ? SpreadsheetFile::Csv : SpreadsheetFile::Xlsx;
    WarningTally tally;
    std::size_t records = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Set once per record however many of its texts change: three changes in record 1 and one
        // in record 4 make four calls to tally.add but a count of 2.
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
    // A kind is an index into spreadsheetChangeKinds; the locales are named only for kinds whose
    // change depends on them.
    const auto heading = [](std::size_t kind, LocaleSet locales) {
        const SpreadsheetChangeKind& what = spreadsheetChangeKinds()[kind];
        return std::string(what.what) + (what.byLocale ? " in " + localeSetName(locales) : "");
    };
    for (const std::string& line : tally.lines(heading)) {
        err << "qbank: warning: " << line << '\n';
    }
}

}  // namespace

int runExport(const ExportOptions& options, TextOut& out, TextOut& err) {
    const bool toStandardOutput = options.output.empty() || options.output == kStandardStream;
    if (!toStandardOutput) {
        if (const std::optional<RefusedOutput> refused =
                refusedOutput(options.output, options.folder)) {
            err << "qbank: " << refused->message << '\n';
            return refused->exitStatus;
        }
    }
    // Standard output passes an empty name in place of options.output, which may then hold the
    // stream's marker and not a file name.
    const std::optional<QuestionFormat> chosenFormat =
        transferFormat(options.format, toStandardOutput ? std::string() : options.output, err);
    if (!chosenFormat) {
        return kExitUsage;
    }
    const QuestionFormat format = *chosenFormat;
    int status = kExitSuccess;
    const std::optional<BankFileTarget> levelFile =
        transferLevelFile(options.level, options.folder, err, status);
    if (!levelFile) {
        return status;
    }
    const BankFileTarget& target = *levelFile;

    // Only as many records as a level may hold are kept: a file with more is refused anyway.
    std::vector<RecordRow> rows;
    std::vector<std::string> recordFaults;
    const bank::BankFileReport report = bank::inspectBankFile(
        target.path, [&](std::uint64_t position, const bank::QuestionRecord& record) {
            for (const std::string& fault : recordProblems(record)) {
                recordFaults.push_back("record " + std::to_string(position) + ": " + fault);
            }
            // A record's own faults are added before this test, so neither it nor any record after
            // it is kept: once one fault is known, the rows will not be exported.
            if (rows.size() < kMaxImportedRecords && recordFaults.empty()) {
                rows.push_back(rowFromRecord(record));
            }
        });
    if (!report.opened) {
        err << "qbank: " << target.description() << ": "
            << bank::errorBoxText(bank::inOutErrorMessage(report.errorCode)) << '\n';
        return kExitFailure;
    }
    std::vector<std::string> faults;
    for (const BankFileProblem& problem : problemsOf(report)) {
        if (problem.kind == "leftover-files" || problem.kind == "backup-file") {
            // They lie beside the file and are none of its content, which is whole.
            err << "qbank: warning: " << target.description() << ": " << problem.message << '\n';
        } else {
            faults.push_back(problem.message);
        }
    }
    // The file's faults are listed first, then the records' in the order they were read; all of
    // them are printed, so one run shows everything that stopped the export.
    faults.insert(faults.end(), recordFaults.begin(), recordFaults.end());
    if (!faults.empty()) {
        // An export that left out what the file holds would not come back as the same file.
        for (const std::string& fault : faults) {
            err << "qbank: " << target.description() << ": " << fault << '\n';
        }
        err << "qbank: nothing exported: the file holds what an export cannot carry\n";
        return kExitFailure;
    }

    const std::string text = format == QuestionFormat::Csv ? writeQuestionCsv(rows)
                             : format == QuestionFormat::Xlsx
                                 ? writeQuestionXlsx(rows, target.name)
                                 : writeQuestionJson(rows, target.name);
    // Comes after the fault check, so no record has been left out of rows for a fault, and an
    // index plus one is the record's number in the file.
    warnAboutSpreadsheets(rows, format, target, err);
    if (toStandardOutput) {
        out << text;  // a failed write is reported when the output is flushed at the end
        return kExitSuccess;
    }
    // writeWholeFile answers with the reason for a failure; an empty string means that the file
    // was written.
    if (const std::string failure = writeWholeFile(options.output, text); !failure.empty()) {
        err << "qbank: " << options.output << ": " << failure << '\n';
        return kExitFailure;
    }
    // Said only for a file: on standard output this line would end up inside the exported text.
    out << target.description() << ": " << rows.size()
        << (rows.size() == 1 ? " record" : " records") << " exported to " << options.output << '\n';
    return kExitSuccess;
}

}  // namespace qbank
