/*
 * Reads the chosen levels into memory, passes them together to lintLevels, and writes the findings
 * as text or JSON. The targets and the ignore list are settled first, so a bad argument is refused
 * before a bank file is read. Findings and damage to a file bear on the exit status separately:
 * damage is told on `err` and is not among the findings, yet it fails the run even when there are
 * none.
 */
#include "qbank/commands/lint_command.h"

#include <algorithm>

#include "bank/bank_file_inspection.h"
#include "bank/base/in_out_error.h"
#include "bank/records/prize_levels.h"
#include "qbank/levels/bank_file_problems.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/bank_folder.h"
#include "qbank/lint/bank_lint.h"
#include "qbank/lint/lint_ignore_list.h"
#include "qbank/lint/lint_report.h"
#include "qbank/platform/user_file.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/refusal.h"

namespace qbank {

namespace {

// The levels named, or all fifteen; refused for a text that is no level or a level named twice.
OrRefusal<std::vector<BankFileTarget>> lintTargets(const LintOptions& options) {
    std::vector<BankFileTarget> targets;
    for (const std::string& level : options.levels) {
        try {
            targets.push_back(levelTarget(level, options.folder));
        } catch (const bank::EInOutError&) {
            RefusalText why;
            why << "qbank: " << notALevel(level) << '\n';
            return refusal(why);
        }
        // For levels 100, 200, 100 the first 100 already counts 2, so the refusal comes at once
        // and 200 is not looked at.
        if (std::count(options.levels.begin(), options.levels.end(), level) > 1) {
            RefusalText why;
            why << "qbank: level " << level << " is named twice\n";
            return refusal(why);
        }
    }
    if (targets.empty()) {
        for (const std::uint32_t amount : bank::PrizeLevels) {
            targets.push_back(levelTarget(std::to_string(amount), options.folder));
        }
    }
    return targets;
}

// The --ignore file, read and parsed; none given, an empty list.
OrRefusal<IgnoreList> ignoreListOf(const LintOptions& options) {
    if (options.ignoreFile.empty()) {
        return IgnoreList{};
    }
    const WholeFile file = readWholeFile(options.ignoreFile);
    if (!file.bytes) {
        RefusalText why;
        why << "qbank: " << options.ignoreFile << ": " << file.failure << '\n';
        return refusal(why);
    }
    IgnoreList ignore = parseIgnoreList(*file.bytes);
    // The list's problems are gathered into one refusal, so that the user sees them together; a
    // list with a problem is not used in part.
    if (!ignore.problems.empty()) {
        RefusalText why;
        for (const std::string& problem : ignore.problems) {
            why << "qbank: " << options.ignoreFile << ": " << problem << '\n';
        }
        return refusal(why);
    }
    return ignore;
}

}  // namespace

int runLint(const LintOptions& options, TextOut& out, TextOut& err) {
    if (!usableBankFolder(options.folder, err)) {
        return kExitUsage;
    }
    const OrRefusal<std::vector<BankFileTarget>> targets = lintTargets(options);
    if (!targets) {
        return qbank::report(targets.refusal(), err);
    }
    const OrRefusal<IgnoreList> ignore = ignoreListOf(options);
    if (!ignore) {
        return qbank::report(ignore.refusal(), err);
    }

    // The report keeps a pointer to these settings, so they have to outlive it; declaring them
    // before it in the same function sees to that.
    const LintSettings settings{options.allRecords, options.minAvailable};
    LintReport report;
    report.folder = options.folder.empty() ? "." : options.folder;
    report.settings = &settings;
    std::vector<LevelRecords> levels;
    bool damaged = false;
    for (const BankFileTarget& target : *targets) {
        LevelRecords level{target.level, {}};
        const bank::BankFileReport file = bank::inspectBankFile(
            target.path, [&level](std::uint64_t place, const bank::QuestionRecord& record) {
                level.records.push_back({place, record});
            });
        // What is wrong with the file itself is check's to explain; lint judges what it read.
        for (const BankFileProblem& problem : problemsOf(file)) {
            err << "qbank: " << target.description() << ": " << problem.message << '\n';
            // Only damage reaches the exit status; after other problems the run can still succeed.
            // Once set, the flag stays set for the files that follow.
            damaged = damaged || file.damaged();
        }
        if (!file.exists) {
            ++report.missing;
            continue;
        }
        LintedLevel linted{target.level, target.name, level.records.size(), 0};
        // Records of status 1 are judged, or with allRecords the lot: of 10 records with 7 at
        // status 1, `judged` is 7 or 10. It has to be counted before `level` is moved away below.
        linted.judged = static_cast<std::uint64_t>(std::count_if(
            level.records.begin(), level.records.end(),
            [&](const PlacedRecord& r) { return settings.allRecords || r.record.Status() == 1; }));
        report.levels.push_back(std::move(linted));
        levels.push_back(std::move(level));
    }
    // Waits for the last level, since lintLevels takes them in one call. An ignored finding is
    // only counted, and so does not affect the exit status.
    for (LintFinding& finding : lintLevels(levels, settings)) {
        if (ignore->ignores(finding)) {
            ++report.ignored;
        } else {
            report.findings.push_back(std::move(finding));
        }
    }
    if (options.json) {
        writeLintJson(report, out);
    } else {
        writeLintText(report, out);
    }
    return report.findings.empty() && !damaged ? kExitSuccess : kExitFailure;
}

}  // namespace qbank
