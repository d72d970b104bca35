/*
 * Adds a pack of new questions to the end of one prize level, or on a dry run shows what that
 * would write. runAdd reads the pack and hands it to dryRun or addToLevel; both get the level's
 * present records and pass them through checkedAddition, which compares the pack with the whole
 * bank and either numbers it or refuses it with a text. The real add keeps a strict order: clean
 * up, read, check, keep a copy for the history, write. A refusal or a failed copy therefore ends
 * it before the new records are written.
 */
#include "qbank/commands/add_command.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bank/base/in_out_error.h"
#include "bank/protocols/bank_recovery.h"
#include "bank/protocols/leftover_files.h"
#include "bank/protocols/level_file_writer.h"
#include "bank/protocols/level_plan.h"
#include "bank/records/prize_levels.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/clean_up_report.h"
#include "qbank/levels/history_keeping.h"
#include "qbank/levels/level_contents.h"
#include "qbank/levels/level_rewrite_report.h"
#include "qbank/lint/pack_addition.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/refusal.h"
#include "qbank/transfer/import_diff.h"
#include "qbank/transfer/import_source.h"
#include "text_formats/error_box_text.h"

namespace qbank {
namespace {

using Records = std::vector<bank::QuestionRecord>;

// The whole records of a level's bytes; nothing when a partial record ends them.
std::optional<Records> wholeRecords(const std::string& bytes) {
    // An empty file leaves no remainder, so it counts as a level with no records and not as a
    // damaged one. With records of 280 bytes, 600 bytes would leave 40 and give nothing.
    if (bytes.size() % bank::QuestionRecord::kSize != 0) {
        return std::nullopt;
    }
    Records records(bytes.size() / bank::QuestionRecord::kSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The bytes are copied without being decoded, so those that belong to no field survive the
        // add as well.
        std::copy_n(bytes.data() + i * bank::QuestionRecord::kSize, bank::QuestionRecord::kSize,
                    records[i].bytes().data());
    }
    return records;
}

// Gives each record its place in the file, counted from 1: the record at index 0 gets place 1.
LevelRecords placed(const std::string& level, const Records& records) {
    LevelRecords placedRecords{level, {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        placedRecords.records.push_back({i + 1, records[i]});
    }
    return placedRecords;
}

// Closes a refusal's text. checkedAddition passes a refusal from readBank on unchanged, so the
// line appears once.
void writeNothingAdded(const BankFileTarget& target, TextOut& why) {
    why << "qbank: nothing added; " << target.description() << " is left untouched\n";
}

// Every level of the bank with its records, the target's being `held`: what the new
// questions and numbers are compared with. Refused when a level cannot be read.
OrRefusal<std::vector<LevelRecords>> readBank(const ImportOptions& options,
                                              const BankFileTarget& target, const Records& held) {
    std::vector<LevelRecords> levels;
    std::vector<std::string> names;
    for (const std::uint32_t amount : bank::PrizeLevels) {
        names.push_back(std::to_string(amount));
    }
    // A level outside the prize levels is put last, so that the pack is compared with that level's
    // own records too.
    if (std::find(names.begin(), names.end(), options.level) == names.end()) {
        names.push_back(options.level);
    }
    for (const std::string& level : names) {
        if (level == options.level) {
            // The target is not read again: the comparison has to use the same records that the
            // new ones will be joined to.
            levels.push_back(placed(level, held));
            continue;
        }
        const BankFileTarget other = levelTarget(level, options.folder);
        try {
            // Only the whole records are used; the partialBytes of another level are not looked
            // at, since the add does not rewrite that file.
            levels.push_back(placed(level, readLevelContents(other.path).records));
        } catch (const bank::EInOutError& error) {
            // One unreadable level refuses the whole add, because a duplicate in it would go
            // unnoticed.
            RefusalText why;
            why << "qbank: " << other.description() << ": "
                << text_formats::errorBoxText(error.what())
                << "; the new questions cannot be compared with it\n";
            writeNothingAdded(target, why);
            return refusal(why, kExitFailure);
        }
    }
    return levels;
}

// The pack numbered and checked against the bank; refused with every reason. Duplicates that
// --allow-duplicates lets in stay in the addition, to be warned about.
OrRefusal<PackAddition> checkedAddition(const AddOptions& options, const ImportSource& source,
                                        const Records& held, std::uint64_t partialBytes) {
    const BankFileTarget& target = source.target;
    RefusalText why;
    // Has to come before any use of `held`: for a level that ends in a partial record, addToLevel
    // passes an empty list here.
    if (partialBytes != 0) {
        // An add keeps every record the level holds, and a partial one cannot be kept.
        why << "qbank: " << target.description() << ": ends in a partial record (" << partialBytes
            << " bytes) that an add would drop (qbank check " << target.level << " tells more)\n";
        writeNothingAdded(target, why);
        return refusal(why, kExitFailure);
    }
    const OrRefusal<std::vector<LevelRecords>> bank = readBank(options.source, target, held);
    if (!bank) {
        return bank.refusal();
    }
    PackAddition addition = planPackAddition(*bank, options.source.level, source.imported.records,
                                             source.imported.unnumbered, source.fileName);
    const std::size_t duplicates = addition.duplicates.size();
    // --allow-duplicates excuses duplicates only. Two duplicates and no problem pass with it; one
    // problem refuses the pack with or without it, and the duplicates are then listed as warnings
    // beside the problem.
    if (addition.problems.empty() && (duplicates == 0 || options.allowDuplicates)) {
        return addition;
    }
    for (const std::string& problem : addition.problems) {
        why << "qbank: " << problem << '\n';
    }
    for (const std::string& duplicate : addition.duplicates) {
        why << "qbank: " << (options.allowDuplicates ? "warning: " : "") << duplicate << '\n';
    }
    if (duplicates != 0 && !options.allowDuplicates) {
        why << "qbank: " << duplicates << (duplicates == 1 ? " question is" : " questions are")
            << " in the bank already; give --allow-duplicates to add "
            << (duplicates == 1 ? "it" : "them") << " all the same\n";
    }
    writeNothingAdded(target, why);
    return refusal(why, kExitFailure);
}

// The duplicates that --allow-duplicates let in, on `err`.
void warnAllowedDuplicates(const PackAddition& addition, TextOut& err) {
    // Needs no look at the option: an addition that checkedAddition let through has duplicates
    // only if they were allowed.
    for (const std::string& duplicate : addition.duplicates) {
        err << "qbank: warning: " << duplicate << '\n';
    }
}

// "3 records from pack.csv, numbered 101 to 103".
std::string whatIsAdded(const ImportSource& source, const PackAddition& addition) {
    const std::size_t count = addition.added.size();
    std::string text =
        std::to_string(count) + (count == 1 ? " record" : " records") + " from " + source.fileName;
    // A lastNumber of 0 leaves the numbers out of the text. If both ends are 101, it says
    // "numbered 101" and not "101 to 101".
    if (addition.lastNumber == addition.firstNumber && addition.lastNumber != 0) {
        text += ", numbered " + std::to_string(addition.firstNumber);
    } else if (addition.lastNumber != 0) {
        text += ", numbered " + std::to_string(addition.firstNumber) + " to " +
                std::to_string(addition.lastNumber);
    }
    return text;
}

// `held` is taken by value, so the caller's records stay as they are. The new ones go behind them,
// which keeps the place of every record already in the level.
Records joined(Records held, const Records& added) {
    held.insert(held.end(), added.begin(), added.end());
    return held;
}

int dryRun(const AddOptions& options, const ImportSource& source, TextOut& out, TextOut& err) {
    const BankFileTarget& target = source.target;
    // Only plans the clean-up, where addToLevel carries it out.
    reportCleanUp(target.description(), bank::planCleanUp(target.path), true, out);
    LevelContents before;
    try {
        before = readLevelContents(fileBeforeImport(target));
    } catch (const bank::EInOutError& error) {
        err << "qbank: " << target.description() << ": " << text_formats::errorBoxText(error.what())
            << '\n';
        return kExitFailure;
    }
    const OrRefusal<PackAddition> addition =
        checkedAddition(options, source, before.records, before.partialBytes);
    if (!addition) {
        return report(addition.refusal(), err);
    }
    warnAllowedDuplicates(*addition, err);
    out << target.description() << ": would add " << whatIsAdded(source, *addition) << '\n';
    // What the add would write, shown as diff shows an import of it.
    ImportSource shown = source;
    // An import replaces the whole level, so the diff needs the held records as well: 100 held and
    // 3 added are shown as 103. With the new ones alone, the held records would appear as removed.
    shown.imported.records = joined(before.records, addition->added);
    if (showImportDiff(shown, options.source.level, false, false, out, err) ==
        ImportDiff::kLevelUnreadable) {
        return kExitFailure;
    }
    out << "dry run: no file was changed\n";
    return kExitSuccess;
}

// `outcome`, `kept` and `addition` are declared outside the try block because the reports after it
// need them. `kept` stays empty until a copy is made, so the failure report also works for an
// error before that.
int addToLevel(const AddOptions& options, const ImportSource& source, TextOut& out, TextOut& err) {
    const BankFileTarget& target = source.target;
    bank::RewriteOutcome outcome;
    KeptCopy kept;
    std::optional<PackAddition> addition;
    // The clean-up comes first, so that a backup it puts back under the level's name is what
    // the add builds on and the history keeps.
    std::vector<bank::CleanUpStep> cleanUp = bank::recoverLevelFile(target.path);
    try {
        // The level's records are read with the plan, and the add replaces the level only
        // while it still holds them.
        std::string bytes;
        const bank::PlannedLevel planned = bank::planLevel(target.path, bytes);
        const std::optional<Records> held = wholeRecords(bytes);
        // The remainder is passed only when `held` is empty. It is then not 0, so checkedAddition
        // refuses, and past the check below `held` has a value.
        const OrRefusal<PackAddition> checked =
            checkedAddition(options, source, held.value_or(Records{}),
                            held ? 0 : bytes.size() % bank::QuestionRecord::kSize);
        if (!checked) {
            // The clean-up has already run, so its steps are reported on each way out, even when
            // nothing is added.
            reportCleanUp(target.description(), cleanUp, false, out);
            return report(checked.refusal(), err);
        }
        addition = *checked;
        warnAllowedDuplicates(*addition, err);
        // Comes after the check, so that a refused pack leaves no copy in the history, and before
        // the write, while the old records are still in place. Without a result the add stops here
        // and the level is not replaced.
        const std::optional<KeptCopy> keeping =
            keepReplacedLevel(options.source.folder, options.source.level, "add", target, err,
                              options.source.noHistory);
        if (!keeping) {
            reportCleanUp(target.description(), cleanUp, false, out);
            return kExitFailure;
        }
        kept = *keeping;
        std::vector<bank::CleanUpStep> later;
        outcome =
            bank::writeLevelRecords(target.path, joined(*held, addition->added), later, &planned);
        // Steps from the write follow those of the first clean-up, so the report lists them in the
        // order they happened.
        cleanUp.insert(cleanUp.end(), later.begin(), later.end());
    } catch (const bank::EInOutError& error) {
        return reportFailedRewrite(target, cleanUp, kept, error, "added", out, err);
    }
    return reportRewrite(target, cleanUp, outcome, kept, "added " + whatIsAdded(source, *addition),
                         out);
}

}  // namespace

// Warnings are written as they come, with no line end added, so each has to bring its own. An
// empty pack is a success and returns before any clean-up or history copy.
int runAdd(const AddOptions& options, TextOut& out, TextOut& err) {
    const OrRefusal<ImportSource> source = readImportSource(options.source, SourceUse::kAdd);
    if (!source) {
        return report(source.refusal(), err);
    }
    for (const std::string& warning : source->warnings) {
        err << warning;
    }
    if (source->imported.records.empty()) {
        out << source->target.description() << ": nothing to add: " << source->fileName
            << " holds no questions; no file was changed\n";
        return kExitSuccess;
    }
    return options.source.dryRun ? dryRun(options, *source, out, err)
                                 : addToLevel(options, *source, out, err);
}

}  // namespace qbank
