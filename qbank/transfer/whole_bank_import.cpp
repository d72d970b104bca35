#include "qbank/transfer/whole_bank_import.h"

#include <utility>
#include <vector>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/files/file_calls.h"
#include "bank/protocols/commit_journal.h"
#include "bank/protocols/level_commit.h"
#include "qbank/levels/diff_report.h"
#include "qbank/levels/history_keeping.h"
#include "qbank/text/exit_status.h"
#include "qbank/transfer/bank_plan.h"
#include "qbank/transfer/whole_bank_diff.h"
#include "text_formats/error_box_text.h"

namespace qbank {
namespace {

std::string recordBytes(const std::vector<bank::QuestionRecord>& records) {
    std::string bytes;
    bytes.reserve(records.size() * bank::QuestionRecord::kSize);
    for (const bank::QuestionRecord& record : records) {
        bytes.append(reinterpret_cast<const char*>(record.bytes().data()), record.bytes().size());
    }
    return bytes;
}

// The copies the history kept of the levels a commit was to replace.
using KeptCopies = std::vector<std::pair<const LevelPlan*, KeptCopy>>;

// A failed commit leaves no copies of files that it did not replace.
void dropCopies(KeptCopies& kept, TextOut& out) {
    for (auto& [level, copy] : kept) {
        dropUnusedCopy(level->target, copy);
        reportKeptCopy(level->target, copy, out);
    }
}

// What a commit that failed with `error` left: nothing (refused before it wrote), a journal
// that the next command finishes (every copy still needed), a bank that another command
// changed meanwhile, or nothing after a failed write.
void reportFailedCommit(const ImportOptions& options, const BankPlan& plan, KeptCopies& kept,
                        const bank::EInOutError& error, TextOut& out, TextOut& err) {
    // Refused before its first write (another's journal in the way, a folder without locks):
    // the levels are as they were, the copies of them are not needed, and the reason says so.
    if (error.code() == bank::io_code::kCommitPending ||
        error.code() == bank::io_code::kLocksUnsupported) {
        dropCopies(kept, out);
        err << "qbank: " << text_formats::errorBoxText(error.what()) << '\n';
        return;
    }
    // A journal left behind is finished by the next command: every copy is still needed.
    bank::FileHandle journal{};
    const bool committing =
        bank::fileCalls().openReadOnly(
            bank::pathInFolder(options.folder, bank::kCommitJournalName), journal) == 0;
    if (committing) {
        bank::fileCalls().close(journal);
        for (const auto& [level, copy] : kept) {
            reportKeptCopy(level->target, copy, out);
        }
        err << "qbank: " << text_formats::errorBoxText(error.what()) << '\n';
    } else if (error.code() == bank::io_code::kLevelChanged) {
        dropCopies(kept, out);
        err << "qbank: " << text_formats::errorBoxText(error.what()) << '\n';
        err << "qbank: another command changed the bank since " << plan.fileName
            << " was compared with it; every level is left untouched: look at qbank diff "
               "--all again, then import\n";
    } else {
        dropCopies(kept, out);
        err << "qbank: " << writeFailureText(error)
            << "; nothing imported, every level is left untouched\n";
    }
}

// What a commit of `committed` levels did.
void reportCommit(const BankPlan& plan, const KeptCopies& kept, std::size_t committed,
                  TextOut& out) {
    for (const auto& [level, copy] : kept) {
        out << level->target.description() << ": imported " << level->after.size()
            << (level->after.size() == 1 ? " record" : " records") << " ("
            << diffSummary(level->diff) << ")\n";
        reportKeptCopy(level->target, copy, out);
    }
    const std::vector<LevelMove> moves = movesBetweenLevels(plan);
    if (!moves.empty()) {
        out << moves.size() << (moves.size() == 1 ? " question" : " questions")
            << " moved between levels\n";
    }
    out << committed << (committed == 1 ? " level" : " levels") << " committed together from "
        << plan.fileName << "; " << plan.levels.size() - committed << " unchanged\n";
}

}  // namespace

int runImportAll(const ImportOptions& options, TextOut& out, TextOut& err) {
    const OrRefusal<BankPlan> plan = planBank(options, SourceUse::kImport);
    if (!plan) {
        return report(plan.refusal(), err);
    }
    if (options.dryRun) {
        writeBankDiffText(*plan, false, out);
        out << "dry run: no file was changed\n";
        return kExitSuccess;
    }
    // Each level it replaces goes into the history first, whole, or nothing is replaced.
    std::vector<bank::LevelContent> contents;
    KeptCopies kept;
    try {
        for (const LevelPlan& level : plan->levels) {
            if (!level.changes) {
                continue;
            }
            const std::optional<KeptCopy> keeping = keepReplacedLevel(
                options.folder, level.target.level, "import", level.target, err, options.noHistory);
            if (!keeping) {
                dropCopies(kept, out);
                err << "qbank: nothing imported; every level is left untouched\n";
                return kExitFailure;
            }
            kept.emplace_back(&level, *keeping);
            contents.push_back({level.target.name, recordBytes(level.after), level.planned});
        }
        bank::commitLevelFiles(options.folder, contents);
    } catch (const bank::EInOutError& error) {
        reportFailedCommit(options, *plan, kept, error, out, err);
        return kExitFailure;
    }
    reportCommit(*plan, kept, contents.size(), out);
    return kExitSuccess;
}

}  // namespace qbank
