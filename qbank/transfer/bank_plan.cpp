/*
 * Turns a workbook or a JSON file of many levels into a plan that sets each level's new records
 * beside the ones on disk. planBank reads the file, judges it as a whole, and only then opens the
 * level files one by one; the first refusal ends the work, and no partial plan gets out.
 * movesBetweenLevels and anyChange only read a finished plan. The moves point at elements of
 * plan.levels, so the plan must outlive them and its vector must not change meanwhile.
 */
#include "qbank/transfer/bank_plan.h"

#include <map>
#include <optional>
#include <utility>

#include "bank/base/in_out_error.h"
#include "qbank/formats/question_bank_file.h"
#include "qbank/formats/record_row.h"
#include "qbank/levels/bank_folder.h"
#include "qbank/levels/level_contents.h"
#include "qbank/platform/input_file.h"
#include "qbank/platform/user_file.h"
#include "qbank/transfer/transfer_target.h"
#include "text_formats/error_box_text.h"

namespace qbank {
namespace {

// Cuts four characters from each end: of the 11 in "dane500.dat" it takes 3 from index 4, "500".
// The name must have at least eight characters, since the subtraction is unsigned.
std::string levelOfFile(const std::string& fileName) {
    return fileName.substr(4, fileName.size() - 8);  // "dane500.dat"
}

// Order counts: the same records in another sequence are a different file.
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

// A workbook or a JSON file of every level, read but not yet checked; `sheets` when a workbook.
struct BankFile {
    ImportedBank bank;
    bool sheets = false;
};

// The folder and the named format are settled before the file is read, so a wrong option is
// refused without consuming standard input.
OrRefusal<BankFile> readBankFile(const ImportOptions& options, const std::string& fileName) {
    if (std::optional<Refusal> refusal = bankFolderRefusal(options.folder)) {
        return *refusal;
    }
    const bool fromStandardInput = options.file == kStandardStream;
    std::optional<QuestionFormat> named;
    // Standard input without --format has no name to judge by; `named` then stays empty and the
    // content decides.
    if (!options.format.empty() || !fromStandardInput) {
        const OrRefusal<QuestionFormat> format = transferFormat(options.format, options.file);
        if (!format) {
            return format.refusal();
        }
        named = *format;
    }
    if (named == QuestionFormat::Csv) {
        RefusalText why;
        why << "qbank: " << fileName
            << ": --all reads an .xlsx workbook (a sheet per level) or a JSON file of every "
               "level; CSV holds one level: import it with qbank import LEVEL FILE\n";
        return refusal(why);
    }
    const WholeFile file = readWholeFile(options.file);
    if (!file.bytes) {
        RefusalText why;
        why << "qbank: " << fileName << ": " << file.failure << '\n';
        return refusal(why, kExitFailure);
    }
    const std::optional<QuestionFormat> held = formatOfContent(*file.bytes);
    const QuestionFormat format = named.value_or(held.value_or(QuestionFormat::Csv));
    // Content that is not recognised is refused as well as content of another format, so a
    // workbook under a .json name is not quietly read as a workbook.
    if (!held || *held != format) {
        RefusalText why;
        why << "qbank: " << fileName << ": holds "
            << formatDescription(held.value_or(QuestionFormat::Csv)) << ", not "
            << formatDescription(format)
            << "; --all reads a workbook or a JSON file as export --all writes them\n";
        return refusal(why);
    }
    // The flag picks the reader and then travels with the bank, because later messages name the
    // sheet only for a workbook.
    const bool sheets = format == QuestionFormat::Xlsx;
    return BankFile{sheets ? readBankXlsx(*file.bytes) : readBankJson(*file.bytes), sheets};
}

// Every problem of the file, and every level that it would empty unless --allow-empty.
std::optional<Refusal> bankFileRefusal(const ImportOptions& options, SourceUse use,
                                       const std::string& fileName, const BankFile& file) {
    std::vector<std::string> problems = describeBankProblems(fileName, file.bank, file.sheets);
    // Said only when nothing else is wrong, as other problems may be why no level was read. A plan
    // therefore has at least one level.
    if (problems.empty() && file.bank.levels.empty()) {
        problems.push_back(fileName + ": no level in it");
    }
    for (const ImportedLevel& level : file.bank.levels) {
        // A level whose rows have problems may be empty because of them, so only a level without
        // problems is reported as empty.
        if (level.questions.problems.empty() && level.questions.records.empty() &&
            !options.allowEmpty) {
            problems.push_back(fileName + (file.sheets ? ", sheet " + level.place : "") +
                               ": no records; importing it would leave " + level.fileName +
                               " empty; give --allow-empty if that is what you mean");
        }
    }
    if (problems.empty()) {
        return std::nullopt;
    }
    RefusalText why;
    for (const std::string& problem : problems) {
        why << "qbank: " << problem << '\n';
    }
    why << "qbank: nothing " << pastTense(use) << "; every level is left untouched\n";
    return refusal(why, kExitFailure);
}

// The refusal of a whole-bank import or diff for one level's reason, written to `why`.
Refusal untouched(SourceUse use, RefusalText& why) {
    // Ends a sentence the caller has begun, so `why` must hold the reason without a full stop or a
    // line break.
    why << "; nothing " << pastTense(use) << "; every level is left untouched\n";
    return refusal(why, kExitFailure);
}

// One level of the file beside what its level's file holds now. `planned` is noted before
// the read, so that a change after it shows at the commit.
OrRefusal<LevelPlan> planLevel(const ImportOptions& options, SourceUse use,
                               const ImportedLevel& level) {
    LevelPlan plan;
    plan.target = levelTarget(levelOfFile(level.fileName), options.folder);
    RefusalText why;
    try {
        // May be the path of a backup instead of the level's own name; the planned state and the
        // records must both come from this one path.
        const std::string current = fileBeforeImport(plan.target);
        plan.planned = bank::planLevel(current);
        LevelContents contents = readLevelContents(current);
        // Refuses a comparison too, where showImportDiff reports the partial record and still
        // shows the differences.
        if (contents.partialBytes != 0) {
            why << "qbank: " << plan.target.description() << ": ends in a partial record ("
                << contents.partialBytes << " bytes) that the history cannot keep";
            return untouched(use, why);
        }
        plan.exists = contents.exists;
        plan.before = std::move(contents.records);
    } catch (const bank::EInOutError& error) {
        why << "qbank: " << plan.target.description() << ": "
            << text_formats::errorBoxText(error.what());
        return untouched(use, why);
    }
    plan.after = level.questions.records;
    plan.diff = diffLevels(plan.before, plan.after);
    // A missing file is a change even when both sides have no records: importing an empty level
    // would still make the file. Otherwise the bytes decide, not the diff.
    plan.changes = !plan.exists || !sameBytes(plan.before, plan.after);
    return plan;
}

// Every byte but the Number.
bool sameContent(const bank::QuestionRecord& a, const bank::QuestionRecord& b) {
    bank::QuestionRecord::Bytes left = a.bytes();
    bank::QuestionRecord::Bytes right = b.bytes();
    // The Number takes bytes 4 to 7. Clearing them in both copies makes records numbered 7 and 12
    // equal if all else agrees.
    for (std::size_t i = 4; i < 8; ++i) {
        left[i] = right[i] = 0;
    }
    return left == right;
}

}  // namespace

// Pairs in two passes so that an unambiguous Number wins over mere order. Say level 500 loses
// number 7, and the same content arrives in level 1000 as number 12 and in level 2000 as number 7.
// The first pass joins 500 to 2000; by content alone, 1000 would have taken it, being earlier in
// the plan.
std::vector<LevelMove> movesBetweenLevels(const BankPlan& plan) {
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
                // Positions count from 1, so position 3 is before[2].
                removed.push_back(
                    {&level, change.oldPosition, &level.before[change.oldPosition - 1]});
            } else if (change.kind == ChangeKind::Added) {
                added.push_back({&level, change.newPosition, &level.after[change.newPosition - 1]});
            }
        }
    }
    std::vector<LevelMove> moves;
    // The Number and the question come from the record that arrived; after the second pass the old
    // Number may be another.
    const auto pair = [&moves](Side& from, Side& to) {
        from.paired = to.paired = true;
        moves.push_back({from.level, from.position, to.level, to.position, to.record->Number(),
                         rowFromRecord(*to.record)[RowField::Question]});
    };
    // For each Number, how often it was removed (first) and added (second) over all levels; a new
    // entry starts at zero for both.
    std::map<std::uint32_t, std::pair<int, int>> numberCounts;
    for (const Side& side : removed) {
        ++numberCounts[side.record->Number()].first;
    }
    for (const Side& side : added) {
        ++numberCounts[side.record->Number()].second;
    }
    for (Side& from : removed) {
        for (Side& to : added) {
            const auto counts = numberCounts[from.record->Number()];
            // With both counts at 1 no second partner can exist, so `from.paired` needs no test
            // here. The content must agree too: a Number reused for another question is no move.
            if (!to.paired && to.level != from.level && counts.first == 1 && counts.second == 1 &&
                to.record->Number() == from.record->Number() &&
                sameContent(*from.record, *to.record)) {
                pair(from, to);
            }
        }
    }
    for (Side& from : removed) {
        for (Side& to : added) {
            // Both flags are tested on each step, so one removed record takes one added copy and
            // further copies wait for other removed records. A pair within one level is not a
            // move.
            if (!from.paired && !to.paired && to.level != from.level &&
                sameContent(*from.record, *to.record)) {
                pair(from, to);
            }
        }
    }
    return moves;
}

OrRefusal<BankPlan> planBank(const ImportOptions& options, SourceUse use) {
    BankPlan plan;
    plan.fileName = options.file == kStandardStream ? std::string("standard input") : options.file;
    const OrRefusal<BankFile> file = readBankFile(options, plan.fileName);
    if (!file) {
        return file.refusal();
    }
    // The whole file is judged before any level file is opened.
    if (std::optional<Refusal> refusal = bankFileRefusal(options, use, plan.fileName, *file)) {
        return *refusal;
    }
    for (const ImportedLevel& level : file->bank.levels) {
        OrRefusal<LevelPlan> levelPlan = planLevel(options, use, level);
        if (!levelPlan) {
            return levelPlan.refusal();
        }
        plan.levels.push_back(std::move(*levelPlan));
    }
    return plan;
}

// A level without a file counts as well, because planLevel marks it as changed.
bool anyChange(const BankPlan& plan) {
    for (const LevelPlan& level : plan.levels) {
        if (level.changes) {
            return true;
        }
    }
    return false;
}

}  // namespace qbank
