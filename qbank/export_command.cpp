#include "qbank/export_command.h"

#include <vector>

#include "bank/bank_file_inspection.h"
#include "bank/error_box_text.h"
#include "bank/in_out_error.h"
#include "qbank/bank_file_problems.h"
#include "qbank/bank_file_target.h"
#include "qbank/exit_status.h"
#include "qbank/question_file.h"
#include "qbank/record_row.h"
#include "qbank/text_out.h"
#include "qbank/transfer_setup.h"
#include "qbank/whole_file.h"

namespace qbank {

int runExport(const ExportOptions& options, TextOut& out, TextOut& err) {
    const std::optional<QuestionFormat> chosenFormat =
        transferFormat(options.format, options.output, err);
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
        faults.push_back(problem.message);
    }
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
                                                           : writeQuestionJson(rows, target.name);
    if (options.output.empty()) {
        out << text;
        return kExitSuccess;
    }
    if (const std::string failure = writeWholeFile(options.output, text); !failure.empty()) {
        err << "qbank: " << options.output << ": " << failure << '\n';
        return kExitFailure;
    }
    out << target.description() << ": " << rows.size()
        << (rows.size() == 1 ? " record" : " records") << " exported to " << options.output << '\n';
    return kExitSuccess;
}

}  // namespace qbank
