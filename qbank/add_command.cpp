/*
 * Appends the questions of an import source to the records a level already holds, which stay in
 * front and unchanged. runAdd reads the source, has checkedAddition compare it with the whole
 * bank, and writes the joined records; a dry run goes through the same check but ends in a diff
 * instead. The write path depends on its order: recover ended rewrites, plan the level, check,
 * keep a history copy, write. Results and clean-up reports go to `out`, refusals and their reasons
 * to `err`.
 */
#include "qbank/add_command.h"

#include <algorithm>

#include "bank/error_box_text.h"
#include "bank/in_out_error.h"
#include "bank/leftover_files.h"
#include "bank/level_file_writer.h"
#include "bank/prize_levels.h"
#include "qbank/bank_file_target.h"
#include "qbank/clean_up_report.h"
#include "qbank/diff_command.h"
#include "qbank/exit_status.h"
#include "qbank/history_keeping.h"
#include "qbank/import_source.h"
#include "qbank/level_contents.h"
#include "qbank/pack_addition.h"

namespace qbank {
namespace {

using Records = std::vector<bank::QuestionRecord>;

// The whole records of a level's bytes; nothing when a partial record ends them.
std::optional<Records> wholeRecords(const std::string& bytes) {
    // Keeps the division below exact. Three records and 5 stray bytes leave a remainder and give
    // nothing, while an empty text gives an empty list, which is a valid level without questions.
    if (bytes.size() % bank::QuestionRecord::kSize != 0) {
        return std::nullopt;
    }
    Records records(bytes.size() / bank::QuestionRecord::kSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::copy_n(bytes.data() + i * bank::QuestionRecord::kSize, bank::QuestionRecord::kSize,
                    records[i].bytes().data());
    }
    return records;
}

// Positions count from 1, so the record at index 0 becomes record 1.
LevelRecords placed(const std::string& level, const Records& records) {
    LevelRecords placedRecords{level, {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        placedRecords.records.push_back({i + 1, records[i]});
    }
    return placedRecords;
}

// Every level of the bank with its records, the target's being `held`: what the new
// questions and numbers are compared with. Nothing, with the reason on `err`, when a level
// cannot be read.
std::optional<std::vector<LevelRecords>> readBank(const ImportOptions& options,
                                                  const BankFileTarget& target,
                                                  const Records& held, TextOut& err) {
    std::vector<LevelRecords> levels;
    std::vector<std::string> names;
    for (const std::uint32_t amount : bank::PrizeLevels) {
        names.push_back(std::to_string(amount));
    }
    // The level need not be one of the prize levels. Such a name is appended, since otherwise the
    // loop below would never reach `held` and the target's own records would be missing from the
    // comparison.
    if (std::find(names.begin(), names.end(), options.level) == names.end()) {
        names.push_back(options.level);
    }
    for (const std::string& level : names) {
        // The target's records come from the caller, not from a second read, so the check judges
        // the same bytes that the add builds on.
        if (level == options.level) {
            levels.push_back(placed(level, held));
            continue;
        }
        const BankFileTarget other = levelTarget(level, options.folder);
        try {
            // One unreadable level refuses the whole add, because a question already in it could
            // not be noticed.
            levels.push_back(placed(level, readLevelContents(other.path).records));
        } catch (const bank::EInOutError& error) {
            err << "qbank: " << other.description() << ": " << bank::errorBoxText(error.what())
                << "; the new questions cannot be compared with it\n"
                << "qbank: nothing added; " << target.description() << " is left untouched\n";
            return std::nullopt;
        }
    }
    return levels;
}

// The pack numbered and checked against the bank; nothing, with every reason on `err`, when
// it is refused.
std::optional<PackAddition> checkedAddition(const AddOptions& options, const ImportSource& source,
                                            const Records& held, std::uint64_t partialBytes,
                                            TextOut& err) {
    const BankFileTarget& target = source.target;
    const auto untouched = [&] {
        err << "qbank: nothing added; " << target.description() << " is left untouched\n";
    };
    if (partialBytes != 0) {
        // An add keeps every record the level holds, and a partial one cannot be kept.
        err << "qbank: " << target.description() << ": ends in a partial record ("
            << partialBytes << " bytes) that an add would drop (qbank check " << target.level
            << " tells more)\n";
        untouched();
        return std::nullopt;
    }
    const std::optional<std::vector<LevelRecords>> bank =
        readBank(options.source, target, held, err);
    // readBank has printed both the reason and the "left untouched" line by now; calling
    // untouched() here would print that line twice.
    if (!bank) {
        return std::nullopt;
    }
    PackAddition addition = planPackAddition(*bank, options.source.level, source.imported.records,
                                             source.imported.unnumbered, source.fileName);
    // Problems and duplicates are all printed before the decision below, so one run shows
    // everything that stands in the pack's way.
    for (const std::string& problem : addition.problems) {
        err << "qbank: " << problem << '\n';
    }
    for (const std::string& duplicate : addition.duplicates) {
        err << "qbank: " << (options.allowDuplicates ? "warning: " : "") << duplicate << '\n';
    }
    const std::size_t duplicates = addition.duplicates.size();
    if (duplicates != 0 && !options.allowDuplicates) {
        err << "qbank: " << duplicates << (duplicates == 1 ? " question is" : " questions are")
            << " in the bank already; give --allow-duplicates to add "
            << (duplicates == 1 ? "it" : "them") << " all the same\n";
    }
    // Problems refuse the pack whatever the options say; duplicates do so only without
    // --allow-duplicates. Two duplicates and no problem thus end here without the option, and pass
    // with two warnings when it is given.
    if (!addition.problems.empty() || (duplicates != 0 && !options.allowDuplicates)) {
        untouched();
        return std::nullopt;
    }
    return addition;
}

// "3 records from pack.csv, numbered 101 to 103".
std::string whatIsAdded(const ImportSource& source, const PackAddition& addition) {
    const std::size_t count = addition.added.size();
    std::string text = std::to_string(count) + (count == 1 ? " record" : " records") + " from " +
                       source.fileName;
    // A last number of 0 leaves the numbering out of the text. First and last both 101 give
    // "numbered 101"; 101 and 103 give the range.
    if (addition.lastNumber == addition.firstNumber && addition.lastNumber != 0) {
        text += ", numbered " + std::to_string(addition.firstNumber);
    } else if (addition.lastNumber != 0) {
        text += ", numbered " + std::to_string(addition.firstNumber) + " to " +
                std::to_string(addition.lastNumber);
    }
    return text;
}

// `held` is taken by value, so the caller's list keeps its length. With 100 records held and 3
// added, the new ones land at positions 101 to 103 and no existing record moves.
Records joined(Records held, const Records& added) {
    held.insert(held.end(), added.begin(), added.end());
    return held;
}

// Refusals come from the same checkedAddition as in a real add. The clean-up is only planned here,
// not carried out, and no history copy is made.
int dryRun(const AddOptions& options, const ImportSource& source, TextOut& out, TextOut& err) {
    const BankFileTarget& target = source.target;
    reportCleanUp(target.description(), bank::planCleanUp(target.path), true, out);
    LevelContents before;
    try {
        before = contentsImportReplaces(target);
    } catch (const bank::EInOutError& error) {
        err << "qbank: " << target.description() << ": " << bank::errorBoxText(error.what())
            << '\n';
        return kExitFailure;
    }
    const std::optional<PackAddition> addition =
        checkedAddition(options, source, before.records, before.partialBytes, err);
    if (!addition) {
        return kExitFailure;
    }
    out << target.description() << ": would add " << whatIsAdded(source, *addition) << '\n';
    // What the add would write, shown as diff shows an import of it.
    ImportSource shown = source;
    // The diff takes the records as the level's complete new contents, so the held ones must be
    // included; with the pack alone they would appear as removed.
    shown.imported.records = joined(before.records, addition->added);
    if (!showImportDiff(shown, options.source.level, false, false, out, err)) {
        return kExitFailure;
    }
    out << "dry run: no file was changed\n";
    return kExitSuccess;
}

}  // namespace

int runAdd(const AddOptions& options, TextOut& out, TextOut& err) {
    ImportOptions sourceOptions = options.source;
    // Set on a copy, so the source is read as a pack whatever the caller's options held.
    sourceOptions.pack = true;
    int status = kExitSuccess;
    const std::optional<ImportSource> source =
        readImportSource(sourceOptions, true, "added", err, status);
    if (!source) {
        return status;
    }
    const BankFileTarget& target = source->target;
    // An empty pack counts as success and returns before the clean-up and the history copy, so
    // nothing on disk is touched for it.
    if (source->imported.records.empty()) {
        out << target.description() << ": nothing to add: " << source->fileName
            << " holds no questions; no file was changed\n";
        return kExitSuccess;
    }
    // The dry run must branch off before recoverEndedRewrites, which may change files.
    if (options.source.dryRun) {
        return dryRun(options, *source, out, err);
    }
    bank::RewriteOutcome outcome;
    // Declared outside the try because the handler reads it too. When planning throws, it still
    // has its default value, as no copy has been made.
    KeptCopy kept;
    std::optional<PackAddition> addition;
    // The clean-up comes first, so that a backup it puts back under the level's name is what
    // the add builds on and the history keeps.
    std::vector<bank::CleanUpStep> cleanUp = bank::recoverEndedRewrites(target.path);
    try {
        // The level's records are read with the plan, and the add replaces the level only
        // while it still holds them.
        std::string bytes;
        const bank::PlannedLevel planned = bank::planLevel(target.path, bytes);
        const std::optional<Records> held = wholeRecords(bytes);
        // For a partial file `held` is empty and the empty list merely fills the argument: the
        // non-zero remainder makes checkedAddition refuse before it looks at the records. Past the
        // check below, `held` therefore has a value and may be dereferenced.
        addition = checkedAddition(options, *source, held.value_or(Records{}),
                                   held ? 0 : bytes.size() % bank::QuestionRecord::kSize, err);
        if (!addition) {
            reportCleanUp(target.description(), cleanUp, false, out);
            return kExitFailure;
        }
        // The copy is made after the check, so a refused pack leaves none behind, and before the
        // write, while the old contents are still there to be kept. If it cannot be made, the
        // level is not written.
        const std::optional<KeptCopy> keeping = keepReplacedLevel(
            options.source.folder, options.source.level, "add", target, err,
            options.source.noHistory);
        if (!keeping) {
            reportCleanUp(target.description(), cleanUp, false, out);
            return kExitFailure;
        }
        kept = *keeping;
        std::vector<bank::CleanUpStep> later;
        outcome = bank::writeLevelRecords(target.path, joined(*held, addition->added), later,
                                          &planned);
        // Steps from before and during the write are joined in order, so that one report covers
        // both.
        cleanUp.insert(cleanUp.end(), later.begin(), later.end());
    } catch (const bank::EInOutError& error) {
        reportCleanUp(target.description(), cleanUp, false, out);
        // The result decides the wording below: only when it is true does the message say that the
        // file is as it was.
        const bool unchanged = dropUnusedCopy(target, kept);
        reportKeptCopy(target, kept, out);
        err << "qbank: " << target.description() << ": " << writeFailureText(error)
            << (unchanged ? "; nothing added, the file is as it was" : "; nothing added") << '\n';
        return kExitFailure;
    }
    reportCleanUp(target.description(), cleanUp, false, out);
    out << target.description() << ": added " << whatIsAdded(*source, *addition)
        << (outcome.inPlace ? "; rewritten in place (the file could not be replaced), so a "
                              "crash part-way would have lost questions"
                            : "")
        << '\n';
    reportKeptCopy(target, kept, out);
    return kExitSuccess;
}

}  // namespace qbank
