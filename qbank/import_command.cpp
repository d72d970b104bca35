#include "qbank/import_command.h"

#include "bank/error_box_text.h"
#include "bank/in_out_error.h"
#include "bank/level_file_writer.h"
#include "qbank/bank_file_target.h"
#include "qbank/exit_status.h"
#include "qbank/question_file.h"
#include "qbank/text_out.h"
#include "qbank/transfer_setup.h"
#include "qbank/whole_file.h"

namespace qbank {

int runImport(const ImportOptions& options, TextOut& out, TextOut& err) {
    const std::optional<QuestionFormat> format = transferFormat(options.format, options.file, err);
    if (!format) {
        return kExitUsage;
    }
    int status = kExitSuccess;
    const std::optional<BankFileTarget> levelFile =
        transferLevelFile(options.level, options.folder, err, status);
    if (!levelFile) {
        return status;
    }
    const BankFileTarget& target = *levelFile;

    const WholeFile file = readWholeFile(options.file);
    if (!file.bytes) {
        err << "qbank: " << options.file << ": " << file.failure << '\n';
        return kExitFailure;
    }
    const ImportedQuestions imported = readQuestionFile(*file.bytes, *format);
    if (!imported.problems.empty()) {
        for (const ImportProblem& problem : imported.problems) {
            err << "qbank: " << describeProblem(options.file, problem) << '\n';
        }
        err << "qbank: nothing imported; " << target.description() << " is left untouched\n";
        return kExitFailure;
    }

    const std::size_t count = imported.records.size();
    const char* noun = count == 1 ? " record" : " records";
    if (options.dryRun) {
        out << target.description() << ": would import " << count << noun << " from "
            << options.file << "\ndry run: no file was changed\n";
        return kExitSuccess;
    }
    bank::RewriteOutcome outcome;
    try {
        outcome = bank::writeLevelRecords(target.path, imported.records);
    } catch (const bank::EInOutError& error) {
        err << "qbank: " << target.description() << ": " << bank::errorBoxText(error.what())
            << '\n';
        return kExitFailure;
    }
    out << target.description() << ": imported " << count << noun << " from " << options.file
        << (outcome.inPlace ? "; rewritten in place (the file could not be replaced), so a "
                              "crash part-way would have lost questions"
                            : "")
        << '\n';
    return kExitSuccess;
}

}  // namespace qbank
