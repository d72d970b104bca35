/*
 * Compares a file of many levels with the level files of a bank folder and, on import, replaces
 * those that differ in one commit. Both entry points first build a plan: the whole input is read
 * and checked, then each level's records are set beside what its file holds now, and one bad level
 * ends the run. A diff or a dry run prints that plan and stops. An import goes on in a fixed
 * order: the history step for each changed level, one commit for them all, then the report. The
 * state noted while planning travels with the commit, so that a change in between is noticed.
 */
#include "qbank/transfer/bank_import.h"

#include <map>
#include <optional>

#include "bank/bank_path.h"
#include "bank/commit_journal.h"
#include "bank/error_box_text.h"
#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "bank/leftover_files.h"
#include "bank/level_commit.h"
#include "qbank/formats/question_bank_file.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/bank_folder.h"
#include "qbank/levels/diff_report.h"
#include "qbank/levels/history_keeping.h"
#include "qbank/levels/level_contents.h"
#include "qbank/levels/level_diff.h"
#include "qbank/platform/input_file.h"
#include "qbank/platform/whole_file.h"
#include "qbank/text/exit_status.h"
#include "qbank/transfer/transfer_setup.h"
#include "text_formats/json_text.h"

namespace qbank {
namespace {

// One level of the file, beside what its level's file holds now.
struct LevelPlan {
    BankFileTarget target;
    std::vector<bank::QuestionRecord> before;
    std::vector<bank::QuestionRecord> after;
    bool exists = false;
    bank::PlannedLevel planned;  // what the level's file held when `before` was read
    LevelDiff diff;
    bool changes = false;  // the file's bytes would change
};

struct BankPlan {
    std::string fileName;  // as messages name it
    std::vector<LevelPlan> levels;
};

// A question that left one level and came to another: the same number and the same content.
struct LevelMove {
    // Both pointers lead into BankPlan::levels, so a move is valid only while that plan lives and
    // its vector is left alone.
    const LevelPlan* from = nullptr;
    std::size_t fromPosition = 0;  // from 1
    const LevelPlan* to = nullptr;
    std::size_t toPosition = 0;
    std::uint32_t number = 0;
    std::string question;
};

// Cuts four characters from each end: "dane500.dat" has 11, so 3 are taken from position 4, "500".
// The name must have at least eight characters, or the unsigned length wraps round.
std::string levelOfFile(const std::string& fileName) {
    return fileName.substr(4, fileName.size() - 8);  // "dane500.dat"
}

// Order counts here: the same records in another order make a different file. The Number is
// compared as well, unlike in sameContent.
bool sameBytes(const std::vector<bank::QuestionRecord>& a,
               const std::vector<bank::QuestionRecord>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].bytes() != b[i].bytes()) {
            return false;
        }
    }
    return true;
}

// What the level's file holds before an import: where the clean-up would put a backup back
// under the level's name, that backup (which keeps its identity as it goes back). `planned`
// is noted before the read, so that a change after it shows at the commit.
LevelContents currentContents(const BankFileTarget& target, bank::PlannedLevel& planned) {
    std::string current = target.path;
    // The clean-up's steps are only looked at here, to learn which file would stand under the
    // level's name afterwards. Without a PutBack step the level's own path is read.
    for (const bank::CleanUpStep& step : bank::planCleanUp(target.path)) {
        if (step.action == bank::CleanUpAction::PutBack) {
            current = bank::pathInFolder(bank::splitPath(target.path).folder, step.file.name);
        }
    }
    planned = bank::planLevel(current);
    return readLevelContents(current);
}

// The file read and every level of it checked and compared; nothing, with every problem on
// `err`, when any level has one.
std::optional<BankPlan> planBank(const ImportOptions& options, const char* verb, TextOut& err,
                                 int& exitStatus) {
    // Failures up to the reading of the file are usage errors, so this is set first; later
    // failures overwrite it where the trouble lies in the file's contents or in reading a file.
    exitStatus = kExitUsage;
    if (!usableBankFolder(options.folder, err)) {
        return std::nullopt;
    }
    const bool fromStandardInput = options.file == kStandardStream;
    BankPlan plan;
    plan.fileName = fromStandardInput ? std::string("standard input") : options.file;
    const std::optional<QuestionFormat> named =
        !options.format.empty() || !fromStandardInput
            ? transferFormat(options.format, options.file, err)
            : std::optional<QuestionFormat>();
    // An empty `named` has two meanings: the format was looked for and refused, which ends here,
    // or standard input came without a format, which goes on and is settled by the content below.
    if (!options.format.empty() || !fromStandardInput) {
        if (!named) {
            return std::nullopt;
        }
    }
    if (named == QuestionFormat::Csv) {
        err << "qbank: " << plan.fileName
            << ": --all reads an .xlsx workbook (a sheet per level) or a JSON file of every "
               "level; CSV holds one level: import it with qbank import LEVEL FILE\n";
        return std::nullopt;
    }
    const WholeFile file = readWholeFile(options.file);
    if (!file.bytes) {
        err << "qbank: " << plan.fileName << ": " << file.failure << '\n';
        exitStatus = kExitFailure;
        return std::nullopt;
    }
    const std::optional<QuestionFormat> held = formatOfContent(*file.bytes);
    // The named format comes first, then the one recognised in the bytes, with CSV as the last
    // resort.
    const QuestionFormat format = named.value_or(held.value_or(QuestionFormat::Csv));
    // The name is checked against the bytes before a reader is chosen: a workbook named as JSON is
    // refused here instead of reaching readBankJson.
    if (!held || *held != format) {
        err << "qbank: " << plan.fileName << ": holds "
            << (held ? formatDescription(*held) : formatDescription(QuestionFormat::Csv))
            << ", not " << formatDescription(format)
            << "; --all reads a workbook or a JSON file as export --all writes them\n";
        return std::nullopt;
    }
    const bool sheets = format == QuestionFormat::Xlsx;
    const ImportedBank bank = sheets ? readBankXlsx(*file.bytes) : readBankJson(*file.bytes);
    // Problems are gathered and printed together, so that one run shows what is wrong in every
    // level and not just in the first bad one.
    std::vector<std::string> problems = describeBankProblems(plan.fileName, bank, sheets);
    // Asked only when nothing else is wrong, since a file that could not be understood may also
    // come back without levels.
    if (problems.empty() && bank.levels.empty()) {
        problems.push_back(plan.fileName + ": no level in it");
    }
    for (const ImportedLevel& level : bank.levels) {
        // A level without records counts as a mistake only if it has no problem of its own, which
        // would already explain why it is empty.
        if (level.questions.problems.empty() && level.questions.records.empty() &&
            !options.allowEmpty) {
            problems.push_back(plan.fileName + (sheets ? ", sheet " + level.place : "") +
                               ": no records; importing it would leave " + level.fileName +
                               " empty; give --allow-empty if that is what you mean");
        }
    }
    if (!problems.empty()) {
        for (const std::string& problem : problems) {
            err << "qbank: " << problem << '\n';
        }
        err << "qbank: nothing " << verb << "; every level is left untouched\n";
        exitStatus = kExitFailure;
        return std::nullopt;
    }
    // The bank's own files are read only from here on, once the whole input has passed its checks.
    for (const ImportedLevel& level : bank.levels) {
        LevelPlan levelPlan;
        levelPlan.target = levelTarget(levelOfFile(level.fileName), options.folder);
        try {
            LevelContents contents = currentContents(levelPlan.target, levelPlan.planned);
            // Bytes after the last whole record would be lost by a replacement, so the level is
            // refused even if the import would not change its records.
            if (contents.partialBytes != 0) {
                err << "qbank: " << levelPlan.target.description() << ": ends in a partial record ("
                    << contents.partialBytes << " bytes) that the history cannot keep; nothing "
                    << verb << "; every level is left untouched\n";
                exitStatus = kExitFailure;
                return std::nullopt;
            }
            levelPlan.exists = contents.exists;
            levelPlan.before = std::move(contents.records);
        } catch (const bank::EInOutError& error) {
            err << "qbank: " << levelPlan.target.description() << ": "
                << bank::errorBoxText(error.what()) << "; nothing " << verb
                << "; every level is left untouched\n";
            exitStatus = kExitFailure;
            return std::nullopt;
        }
        levelPlan.after = level.questions.records;
        levelPlan.diff = diffLevels(levelPlan.before, levelPlan.after);
        // A missing file counts as a change even when the new level is empty. With --allow-empty,
        // both lists can be empty and sameBytes true, yet the import still has a file to make.
        levelPlan.changes = !levelPlan.exists || !sameBytes(levelPlan.before, levelPlan.after);
        plan.levels.push_back(std::move(levelPlan));
    }
    exitStatus = kExitSuccess;
    return plan;
}

// Every byte but the Number.
bool sameContent(const bank::QuestionRecord& a, const bank::QuestionRecord& b) {
    // Works on copies, so that clearing bytes 4 to 7, where the Number lies, leaves the records
    // themselves as they are.
    bank::QuestionRecord::Bytes left = a.bytes();
    bank::QuestionRecord::Bytes right = b.bytes();
    for (std::size_t i = 4; i < 8; ++i) {
        left[i] = right[i] = 0;
    }
    return left == right;
}

// Removed records of one level paired with added records of another: by a Number that is
// removed once and added once, then by content in level order.
std::vector<LevelMove> movesBetweenLevels(const BankPlan& plan) {
    // Points into the plan and its record vectors, which stay unchanged while pairs are sought.
    // `paired` keeps a record from being used in two moves.
    struct Side {
        const LevelPlan* level;
        std::size_t position;
        const bank::QuestionRecord* record;
        bool paired = false;
    };
    std::vector<Side> removed;
    std::vector<Side> added;
    for (const LevelPlan& level : plan.levels) {
        for (const RecordChange& change : level.diff.changes) {
            if (change.kind == ChangeKind::Removed) {
                // Positions in a diff count from 1 and the vectors from 0: oldPosition 5 is
                // before[4]. Removed records are found in the old list, added ones in the new.
                removed.push_back(
                    {&level, change.oldPosition, &level.before[change.oldPosition - 1]});
            } else if (change.kind == ChangeKind::Added) {
                added.push_back({&level, change.newPosition, &level.after[change.newPosition - 1]});
            }
        }
    }
    std::vector<LevelMove> moves;
    const auto pair = [&moves](Side& from, Side& to) {
        from.paired = to.paired = true;
        // Number and question are taken from the record in its new level. In the pass by content
        // alone, that number may differ from the one the question had before.
        moves.push_back({from.level, from.position, to.level, to.position, to.record->Number(),
                         rowFromRecord(*to.record)[RowField::Question]});
    };
    // For each Number, how often it was removed (first) and added (second), counted over all
    // levels together.
    std::map<std::uint32_t, std::pair<int, int>> numberCounts;
    for (const Side& side : removed) {
        ++numberCounts[side.record->Number()].first;
    }
    for (const Side& side : added) {
        ++numberCounts[side.record->Number()].second;
    }
    // The sure pairs go first. If two levels each lost a record with the same content, numbered 7
    // and 9, and another gained number 9, this pass pairs the 9s; by content alone the 7 could
    // have taken that place. `from` needs no paired test, as counts of one leave it a single
    // possible partner.
    for (Side& from : removed) {
        for (Side& to : added) {
            const auto counts = numberCounts[from.record->Number()];
            if (!to.paired && to.level != from.level && counts.first == 1 && counts.second == 1 &&
                to.record->Number() == from.record->Number() &&
                sameContent(*from.record, *to.record)) {
                pair(from, to);
            }
        }
    }
    // What is left is paired greedily: each removed record takes the first free added one with the
    // same content in another level, so the order of the levels decides between equal candidates.
    for (Side& from : removed) {
        for (Side& to : added) {
            if (!from.paired && !to.paired && to.level != from.level &&
                sameContent(*from.record, *to.record)) {
                pair(from, to);
            }
        }
    }
    return moves;
}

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
    // Moves are a second view of records already in the level diffs as removed and added; those
    // diffs are not altered. The count is printed for a summary too, the single moves only in the
    // full report.
    const std::vector<LevelMove> moves = movesBetweenLevels(plan);
    if (!moves.empty()) {
        out << "between levels: " << moves.size()
            << (moves.size() == 1 ? " question moved" : " questions moved")
            << " (matched by number and content)\n";
        if (!summaryOnly) {
            for (const LevelMove& move : moves) {
                out << "moved  number " << move.number << "  " << move.from->target.name
                    << " record " << move.fromPosition << " \u2192 " << move.to->target.name
                    << " record " << move.toPosition << "  "
                    << text_formats::jsonString(move.question) << '\n';
            }
        }
    }
    out << changed << (changed == 1 ? " level" : " levels") << " would change, "
        << plan.levels.size() - changed << " unchanged, of the " << plan.levels.size() << " in "
        << plan.fileName << '\n';
}

void writeBankDiffJson(const BankPlan& plan, bool summaryOnly, TextOut& out) {
    out << "{\"from\":" << text_formats::jsonString(plan.fileName) << ",\"levels\":[\n";
    bool first = true;
    for (const LevelPlan& level : plan.levels) {
        if (!level.changes) {
            continue;
        }
        out << (first ? "" : ",\n");
        // Unchanged levels are skipped, so the comma depends on whether an object was already
        // written and not on the level's index.
        first = false;
        writeDiffJson({level.target.level, level.target.name, plan.fileName}, level.diff,
                      summaryOnly, out);
    }
    out << "],\"movedBetweenLevels\":[";
    // The moves are listed in full even when summaryOnly shortens the level diffs.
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

bool anyChange(const BankPlan& plan) {
    for (const LevelPlan& level : plan.levels) {
        if (level.changes) {
            return true;
        }
    }
    return false;
}

// Records are laid end to end with nothing before, between or after them, so n records give n
// times kSize bytes and an empty level gives an empty file.
std::string recordBytes(const std::vector<bank::QuestionRecord>& records) {
    std::string bytes;
    bytes.reserve(records.size() * bank::QuestionRecord::kSize);
    for (const bank::QuestionRecord& record : records) {
        bytes.append(reinterpret_cast<const char*>(record.bytes().data()), record.bytes().size());
    }
    return bytes;
}

}  // namespace

int runDiffAll(const DiffOptions& options, TextOut& out, TextOut& err) {
    int status = kExitSuccess;
    const std::optional<BankPlan> plan = planBank(options.source, "compared", err, status);
    if (!plan) {
        // Status 1 is taken by "some level would change". Every failed plan therefore ends with 2,
        // even where planBank set kExitFailure for a damaged file, so that a script can tell a
        // difference from an error.
        return kExitUsage;
    }
    if (options.json) {
        writeBankDiffJson(*plan, options.stat, out);
    } else {
        writeBankDiffText(*plan, options.stat, out);
    }
    // The statuses follow the diff tool: 0 when all levels match, 1 when at least one would
    // change.
    return anyChange(*plan) ? kExitFailure : kExitSuccess;
}

int runImportAll(const ImportOptions& options, TextOut& out, TextOut& err) {
    int status = kExitSuccess;
    const std::optional<BankPlan> plan = planBank(options, "imported", err, status);
    if (!plan) {
        return status;
    }
    // Must stay ahead of the history step, which makes copies. A dry run succeeds whether or not
    // there are changes, unlike runDiffAll.
    if (options.dryRun) {
        writeBankDiffText(*plan, false, out);
        out << "dry run: no file was changed\n";
        return kExitSuccess;
    }
    // Each level it replaces goes into the history first, whole, or nothing is replaced.
    std::vector<bank::LevelContent> contents;
    // Grows in step with `contents`, one entry for each changed level. The pointers lead into
    // `plan`, which is const and outlives both.
    std::vector<std::pair<const LevelPlan*, KeptCopy>> kept;
    // A failed commit leaves no copies of files that it did not replace.
    const auto dropCopies = [&kept, &out] {
        for (auto& [level, copy] : kept) {
            dropUnusedCopy(level->target, copy);
            reportKeptCopy(level->target, copy, out);
        }
    };
    try {
        for (const LevelPlan& level : plan->levels) {
            if (!level.changes) {
                continue;
            }
            const std::optional<KeptCopy> keeping = keepReplacedLevel(
                options.folder, level.target.level, "import", level.target, err, options.noHistory);
            // No level file has been replaced yet, so stopping is still free of loss: if the third
            // level fails here, the copies of the first two are dropped and the bank stays as it
            // was.
            if (!keeping) {
                dropCopies();
                err << "qbank: nothing imported; every level is left untouched\n";
                return kExitFailure;
            }
            kept.emplace_back(&level, *keeping);
            // `planned` is the state noted before the comparison. It goes along so that the commit
            // can refuse with kLevelChanged if a file is no longer the one compared.
            contents.push_back({level.target.name, recordBytes(level.after), level.planned});
        }
        // All levels go in one call, after every history step has succeeded. A commit for each
        // level would let a failure leave a moved question in both levels or in neither.
        bank::commitLevelFiles(options.folder, contents);
    } catch (const bank::EInOutError& error) {
        // A journal left behind is finished by the next command: every copy is still needed.
        bank::FileHandle journal{};
        // Opening the journal serves only to learn whether it exists. This comes before the look
        // at the error code, because a journal means the commit may yet be finished, whatever the
        // error was.
        const bool committing =
            bank::fileCalls().openReadOnly(
                bank::pathInFolder(options.folder, bank::kCommitJournalName), journal) == 0;
        if (committing) {
            // Only the file's presence mattered, so the handle is given back at once. The copies
            // are reported but not dropped, and the message does not claim that the levels are
            // untouched.
            bank::fileCalls().close(journal);
            for (const auto& [level, copy] : kept) {
                reportKeptCopy(level->target, copy, out);
            }
            err << "qbank: " << bank::errorBoxText(error.what()) << '\n';
        } else if (error.code() == bank::io_code::kLevelChanged) {
            // The files no longer match the plan, so the user is sent back to the diff; repeating
            // the import unseen could overwrite the other command's work.
            dropCopies();
            err << "qbank: " << bank::errorBoxText(error.what()) << '\n';
            err << "qbank: another command changed the bank since " << plan->fileName
                << " was compared with it; every level is left untouched: look at qbank diff "
                   "--all again, then import\n";
        } else {
            dropCopies();
            err << "qbank: " << writeFailureText(error)
                << "; nothing imported, every level is left untouched\n";
        }
        return kExitFailure;
    }
    for (const auto& [level, copy] : kept) {
        // The count is that of all records now in the level, not of those that differ; diffSummary
        // gives the differences.
        out << level->target.description() << ": imported " << level->after.size()
            << (level->after.size() == 1 ? " record" : " records") << " ("
            << diffSummary(level->diff) << ")\n";
        reportKeptCopy(level->target, copy, out);
    }
    // Worked out from the plan, which still holds the old records beside the new ones; the files
    // on disk now have only the new.
    const std::vector<LevelMove> moves = movesBetweenLevels(*plan);
    if (!moves.empty()) {
        out << moves.size() << (moves.size() == 1 ? " question" : " questions")
            << " moved between levels\n";
    }
    // `contents` has one entry per changed level, so with 12 levels planned and 3 changed this
    // reports 3 committed and 9 unchanged.
    out << contents.size() << (contents.size() == 1 ? " level" : " levels")
        << " committed together from " << plan->fileName << "; "
        << plan->levels.size() - contents.size() << " unchanged\n";
    return kExitSuccess;
}

}  // namespace qbank
