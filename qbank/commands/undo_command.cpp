#include "qbank/commands/undo_command.h"

#include <optional>
#include <string>
#include <utility>

#include "bank/base/in_out_error.h"
#include "bank/files/file_calls.h"
#include "bank/protocols/bank_recovery.h"
#include "bank/protocols/leftover_files.h"
#include "bank/protocols/level_file_writer.h"
#include "qbank/formats/question_file.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/clean_up_report.h"
#include "qbank/levels/history_keeping.h"
#include "qbank/levels/level_contents.h"
#include "qbank/levels/level_diff.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/refusal.h"
#include "qbank/transfer/transfer_target.h"

namespace qbank {
namespace {

// The kept file to put back: the newest, or the one `to` names (with or without ".dat").
const HistoryEntry* chosen(const std::vector<HistoryEntry>& entries, const std::string& to) {
    if (to.empty()) {
        return entries.empty() ? nullptr : &entries.back();
    }
    for (const HistoryEntry& entry : entries) {
        if (entry.id == to || entry.id + ".dat" == to) {
            return &entry;
        }
    }
    return nullptr;
}

// A file of the history and what it holds.
struct KeptFile {
    HistoryEntry entry;
    LevelContents contents;
};

// The history's file that --to names, or the newest of the level, read whole; refused when
// there is none, or when it is no whole copy of a level. A file that cannot be read raises
// EInOutError.
OrRefusal<KeptFile> fileToPutBack(const UndoOptions& options, const BankFileTarget& target) {
    const std::vector<HistoryEntry> entries = listHistory(options.folder, options.level);
    const HistoryEntry* entry = chosen(entries, options.to);
    RefusalText why;
    if (entry == nullptr) {
        if (options.to.empty()) {
            why << "qbank: " << target.description()
                << ": the history holds no file of this level\n";
            return refusal(why, kExitFailure);
        }
        why << "qbank: " << target.description() << ": the history holds no file " << options.to
            << " of this level (see qbank history " << options.level << ")\n";
        return refusal(why);
    }
    if (bank::fileCalls().isLink(entry->path)) {
        why << "qbank: " << entry->id << ": a link to another file, not a copy the history kept; "
            << target.description() << " is left untouched\n";
        return refusal(why, kExitFailure);
    }
    LevelContents back = readLevelContents(entry->path);
    if (back.partialBytes != 0 || back.records.size() > kMaxImportedRecords) {
        why << "qbank: " << entry->id << ": damaged ("
            << (back.partialBytes != 0 ? "a partial last record" : "more than 3500 records")
            << "); " << target.description() << " is left untouched\n";
        return refusal(why, kExitFailure);
    }
    return KeptFile{*entry, std::move(back)};
}

}  // namespace

int runUndo(const UndoOptions& options, TextOut& out, TextOut& err) {
    const OrRefusal<BankFileTarget> levelFile = transferLevelFile(options.level, options.folder);
    if (!levelFile) {
        return report(levelFile.refusal(), err);
    }
    const BankFileTarget& target = *levelFile;
    std::vector<bank::CleanUpStep> cleanUp;
    KeptCopy kept;
    try {
        const OrRefusal<KeptFile> file = fileToPutBack(options, target);
        if (!file) {
            return report(file.refusal(), err);
        }
        const HistoryEntry* entry = &file->entry;
        const LevelContents& back = file->contents;
        // The clean-up comes first, so that a backup it puts back under the level's name is
        // what the history keeps before the undo replaces it, and what the diff is against.
        cleanUp = bank::recoverLevelFile(target.path);
        // Noted before the level is read and kept: the undo replaces it only while it still
        // holds that, so that its report and the kept copy describe what it replaced.
        const bank::PlannedLevel planned = bank::planLevel(target.path);
        std::vector<bank::QuestionRecord> now;
        try {
            now = readLevelContents(target.path).records;
        } catch (const bank::EInOutError&) {
            // The replace says what is wrong with the file.
        }
        const std::optional<KeptCopy> keeping = keepReplacedLevel(
            options.folder, options.level, "undo", target, err, options.noHistory);
        if (!keeping) {
            reportCleanUp(target.description(), cleanUp, false, out);
            return kExitFailure;
        }
        kept = *keeping;
        std::vector<bank::CleanUpStep> later;
        const bank::RewriteOutcome outcome =
            bank::writeLevelRecords(target.path, back.records, later, &planned);
        cleanUp.insert(cleanUp.end(), later.begin(), later.end());
        reportCleanUp(target.description(), cleanUp, false, out);
        out << target.description() << ": put back " << entry->id << " (" << back.records.size()
            << (back.records.size() == 1 ? " record" : " records")
            << "): " << diffSummary(diffLevels(now, back.records))
            << (outcome.inPlace ? "; rewritten in place (the file could not be replaced), so a "
                                  "crash part-way would have lost questions"
                                : "")
            << '\n';
        reportKeptCopy(target, kept, out);
    } catch (const bank::EInOutError& error) {
        reportCleanUp(target.description(), cleanUp, false, out);
        const bool unchanged = dropUnusedCopy(target, kept);
        reportKeptCopy(target, kept, out);
        err << "qbank: " << target.description() << ": " << writeFailureText(error)
            << (unchanged ? "; nothing put back, the file is as it was" : "") << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace qbank
