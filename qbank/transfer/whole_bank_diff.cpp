/*
 * Prints what a bank plan would change, as text or JSON, and turns the plan into an exit status.
 * runDiffAll builds the plan once and hands it to one of two writers. Both skip unchanged levels,
 * leave each changed level's diff to the single-level writers, and ask movesBetweenLevels for the
 * questions that change level.
 */
#include "qbank/transfer/whole_bank_diff.h"

#include <vector>

#include "qbank/levels/diff_report.h"
#include "qbank/text/exit_status.h"
#include "text_formats/json_text.h"

namespace qbank {

void writeBankDiffText(const BankPlan& plan, bool summaryOnly, TextOut& out) {
    std::size_t changed = 0;
    for (const LevelPlan& level : plan.levels) {
        if (!level.changes) {
            continue;
        }
        ++changed;
        out << level.target.description() << ": ";
        writeDiffText(level.diff, summaryOnly, out);
        if (!level.exists) {
            out << level.target.description() << ": no file yet; an import makes it\n";
        }
    }
    const std::vector<LevelMove> moves = movesBetweenLevels(plan);
    if (!moves.empty()) {
        out << "between levels: " << moves.size()
            << (moves.size() == 1 ? " question moved" : " questions moved")
            << " (matched by number and content)\n";
        // The summary keeps the count of moves but leaves out the line for each one.
        if (!summaryOnly) {
            for (const LevelMove& move : moves) {
                out << "moved  number " << move.number << "  " << move.from->target.name
                    << " record " << move.fromPosition << " \u2192 " << move.to->target.name
                    << " record " << move.toPosition << "  "
                    << text_formats::jsonString(move.question) << '\n';
            }
        }
    }
    // `changed` grows at most once per level, so the subtraction cannot wrap: with 5 levels, 2 of
    // them changed, this prints 2 levels would change, 3 unchanged, of the 5.
    out << changed << (changed == 1 ? " level" : " levels") << " would change, "
        << plan.levels.size() - changed << " unchanged, of the " << plan.levels.size() << " in "
        << plan.fileName << '\n';
}

namespace {

void writeBankDiffJson(const BankPlan& plan, bool summaryOnly, TextOut& out) {
    out << "{\"from\":" << text_formats::jsonString(plan.fileName) << ",\"levels\":[\n";
    bool first = true;
    for (const LevelPlan& level : plan.levels) {
        if (!level.changes) {
            continue;
        }
        // A flag, not the position in the plan, decides the comma: when the first level is
        // unchanged and skipped, the second still opens the array without one.
        out << (first ? "" : ",\n");
        first = false;
        writeDiffJson({level.target.level, level.target.name, plan.fileName}, level.diff,
                      summaryOnly, out);
    }
    out << "],\"movedBetweenLevels\":[";
    const std::vector<LevelMove> moves = movesBetweenLevels(plan);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const LevelMove& move = moves[i];
        out << (i == 0 ? "\n" : ",\n") << "{\"number\":" << move.number
            << ",\"question\":" << text_formats::jsonString(move.question)
            << ",\"from\":" << text_formats::jsonString(move.from->target.name)
            << ",\"oldPosition\":" << move.fromPosition
            << ",\"to\":" << text_formats::jsonString(move.to->target.name)
            << ",\"newPosition\":" << move.toPosition << '}';
    }
    out << "]}\n";
}

}  // namespace

int runDiffAll(const DiffOptions& options, TextOut& out, TextOut& err) {
    const OrRefusal<BankPlan> plan = planBank(options.source, SourceUse::kDiff);
    if (!plan) {
        report(plan.refusal(), err);
        // A plan that could not be made must not return the status that means there are changes,
        // so it gets the usage status.
        return kExitUsage;
    }
    if (options.json) {
        writeBankDiffJson(*plan, options.stat, out);
    } else {
        writeBankDiffText(*plan, options.stat, out);
    }
    return anyChange(*plan) ? kExitFailure : kExitSuccess;
}

}  // namespace qbank
