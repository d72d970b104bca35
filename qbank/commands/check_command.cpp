/*
 * Resolves the levels and paths it is given to targets, then inspects them one after another,
 * writing a line per fault as it goes. checkFile adds to two things shared by the whole run: the
 * counts, from which runCheck makes the closing line and the exit status, and the list of problems
 * seen, from which it draws the advice printed after the last file. Findings go to `out`; `err`
 * gets only what stops the run before a file is inspected.
 */
#include "qbank/commands/check_command.h"

#include <algorithm>

#include "bank/bank_file_inspection.h"
#include "bank/base/in_out_error.h"
#include "bank/records/prize_levels.h"
#include "qbank/formats/record_row.h"
#include "qbank/levels/bank_file_problems.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/bank_folder.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/text_out.h"
#include "text_formats/error_box_text.h"

namespace qbank {

namespace {

// `problems` counts lines reported, not files: a file with one leftover problem and two faulty
// records adds 3. `checked` takes in the files that exist, faulty or not, and `missing` only
// levels without a file, so neither decides whether the run succeeds.
struct CheckCounts {
    std::size_t problems = 0;
    std::size_t checked = 0;
    std::size_t missing = 0;
};

// Checks one file; a missing one counts as a problem only when it was named by its path.
void checkFile(const BankFileTarget& target, CheckCounts& counts,
               std::vector<BankFileProblem>& seen, TextOut& out) {
    // Filled during the inspection but printed after it, so that the file's own problems come
    // before those of its records.
    std::vector<std::string> recordFaults;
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
        seen.push_back(problem);
        ++counts.problems;
    }
    if (!report.exists) {
        if (target.byLevel) {
            ++counts.missing;
        } else {
            out << target.description() << ": "
                << text_formats::errorBoxText(bank::inOutErrorMessage(report.errorCode)) << '\n';
            ++counts.problems;
        }
        return;
    }
    ++counts.checked;
    for (const std::string& fault : recordFaults) {
        out << target.description() << ": " << fault << '\n';
        ++counts.problems;
    }
}

}  // namespace

int runCheck(const CheckOptions& options, TextOut& out, TextOut& err) {
    if (!usableBankFolder(options.folder, err)) {
        return kExitUsage;
    }
    std::vector<BankFileTarget> targets;
    // Arguments are resolved before a file is inspected, so a bad one ends the run with no partial
    // report on `out`.
    for (const std::string& argument : options.levelsOrFiles) {
        try {
            targets.push_back(levelOrFileTarget(argument, options.folder));
        } catch (const bank::EInOutError&) {
            err << "qbank: " << notALevel(argument)
                << "; a question bank file is named by its path, ending in .dat\n";
            return kExitUsage;
        }
    }
    if (targets.empty()) {
        // Every level, and none has a file: most likely the wrong folder, not a sound bank.
        if (holdsNoLevelFile(options.folder)) {
            err << "qbank: " << noLevelFileMessage(options.folder) << '\n';
            return kExitFailure;
        }
        for (const std::uint32_t amount : bank::PrizeLevels) {
            targets.push_back(levelTarget(std::to_string(amount), options.folder));
        }
    }
    CheckCounts counts;
    std::vector<BankFileProblem> seen;
    for (const BankFileTarget& target : targets) {
        checkFile(target, counts, seen, out);
    }
    for (const std::string& advice : advicesOf(seen)) {
        out << "* " << advice << '\n';
    }
    // One file named by its path is enough to turn "level file" into "file" for the lot.
    const bool levelsOnly = std::all_of(targets.begin(), targets.end(),
                                        [](const BankFileTarget& target) { return target.byLevel; });
    const std::string noun = levelsOnly ? " level file" : " file";
    // With fifteen levels, three of them without a file and no fault found, the line reads "no
    // problems in 12 level files (3 levels have no file)".
    out << (counts.problems == 0 ? std::string("no") : std::to_string(counts.problems))
        << (counts.problems == 1 ? " problem" : " problems") << " in " << counts.checked << noun
        << (counts.checked == 1 ? "" : "s");
    if (counts.missing != 0) {
        out << " (" << counts.missing << (counts.missing == 1 ? " level has" : " levels have")
            << " no file)";
    }
    out << '\n';
    return counts.problems == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace qbank
