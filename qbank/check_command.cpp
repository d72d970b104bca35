/*
 * Inspects the file of each prize level in turn, prints what is wrong with it and ends with a line
 * of totals, which also decides the exit status.
 */
#include "qbank/check_command.h"

#include "bank/bank_file_inspection.h"
#include "bank/prize_levels.h"
#include "qbank/bank_file_problems.h"
#include "qbank/bank_file_target.h"
#include "qbank/bank_folder.h"
#include "qbank/exit_status.h"
#include "qbank/record_row.h"
#include "qbank/text_out.h"

namespace qbank {

int runCheck(const CheckOptions& options, TextOut& out, TextOut& err) {
    if (!usableBankFolder(options.folder, err)) {
        return kExitUsage;
    }
    const std::string& folder = options.folder;
    std::size_t problemCount = 0;
    std::size_t checked = 0;
    std::size_t missing = 0;
    for (const std::uint32_t amount : bank::PrizeLevels) {
        const BankFileTarget target = levelTarget(std::to_string(amount), folder);
        std::vector<std::string> recordFaults;
        // The callback runs during the inspection and only collects faults, so that they can be
        // printed after the problems of the file as a whole.
        const bank::BankFileReport report = bank::inspectBankFile(
            target.path, [&](std::uint64_t position, const bank::QuestionRecord& record) {
                for (const std::string& fault : recordProblems(record)) {
                    recordFaults.push_back("record " + std::to_string(position) + ": " + fault);
                }
            });
        // Whatever the inspection finds, of any kind, is a problem of the file; a missing
        // file's backups and temporary files too.
        for (const BankFileProblem& problem : problemsOf(report)) {
            out << target.description() << ": " << problem.message << '\n';
            ++problemCount;
        }
        // Comes after the loop above so that a missing file's leftovers are still counted; the
        // file itself goes into `missing`, not `checked`.
        if (!report.exists) {
            ++missing;
            continue;
        }
        ++checked;
        for (const std::string& fault : recordFaults) {
            out << target.description() << ": " << fault << '\n';
            ++problemCount;
        }
    }
    // Two problems in 14 files with one level missing read "2 problems in 14 level files (1 level
    // has no file)".
    out << (problemCount == 0 ? std::string("no") : std::to_string(problemCount))
        << (problemCount == 1 ? " problem" : " problems") << " in " << checked
        << (checked == 1 ? " level file" : " level files");
    if (missing != 0) {
        out << " (" << missing << (missing == 1 ? " level has" : " levels have") << " no file)";
    }
    out << '\n';
    return problemCount == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace qbank
