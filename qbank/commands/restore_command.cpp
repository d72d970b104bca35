#include "qbank/commands/restore_command.h"

#include <optional>

#include "bank/bank_file_inspection.h"
#include "bank/base/in_out_error.h"
#include "bank/base/level_file_name.h"
#include "bank/files/file_calls.h"
#include "bank/protocols/bank_recovery.h"
#include "bank/protocols/leftover_files.h"
#include "bank/records/prize_levels.h"
#include "bank/restore.h"
#include "bank/restore_plan.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/bank_folder.h"
#include "qbank/levels/clean_up_report.h"
#include "qbank/levels/history_keeping.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/text_out.h"
#include "text_formats/error_box_text.h"

namespace qbank {
namespace {

std::string levelDescription(const std::string& level) {
    try {
        return levelTarget(level, {}).description();
    } catch (const bank::EInOutError&) {
        return "level " + level;  // a text that names no file
    }
}

// The levels after the one that failed, which the run did not reach.
void reportNotReached(const std::vector<std::string>& levels, std::size_t failed, TextOut& err,
                      bool dryRun = false) {
    if (failed + 1 < levels.size()) {
        err << (dryRun ? "qbank: a restore would stop here; not reached:"
                       : "qbank: stopped; left untouched:");
        for (std::size_t i = failed + 1; i < levels.size(); ++i) {
            err << ' ' << levels[i];
        }
        err << '\n';
    }
}

// The error as the restore window shows it, which level and file it hit, and which levels
// were not reached.
void reportFailure(const std::vector<std::string>& levels, std::size_t failed,
                   const bank::EInOutError& error, bool dryRun, TextOut& err) {
    err << "qbank: " << levelDescription(levels[failed]) << ": " << text_formats::errorBoxText(error.what())
        << '\n';
    reportNotReached(levels, failed, err, dryRun);
}

// The file of a level before its restore, read-only; nothing when the text names no file
// (the restore itself then reports it).
std::optional<bank::BankFileReport> inspectLevel(const std::string& level,
                                                 const std::string& folder) {
    try {
        return bank::inspectBankFile(bank::pathInFolder(folder, bank::levelFileName(level)));
    } catch (const bank::EInOutError&) {
        return std::nullopt;
    }
}

void reportLevelCleanUp(const std::string& level, const std::vector<bank::CleanUpStep>& steps,
                        bool dryRun, TextOut& out) {
    reportCleanUp(levelDescription(level), steps, dryRun, out);
}

void reportRestored(const std::string& level, const std::optional<bank::BankFileReport>& before,
                    const bank::LevelRestore& done, TextOut& out) {
    reportLevelCleanUp(level, done.cleanUp, false, out);
    out << levelDescription(level) << ": ";
    if (before && before->opened && before->errorCode == 0) {
        out << "kept " << before->records - before->dropped << ", dropped " << before->dropped;
    } else {
        out << "restored";
    }
    if (done.rewrite.inPlace) {
        out << "; rewritten in place (the file could not be replaced), so a crash part-way "
               "would have lost questions";
    }
    out << '\n';
    out.flush();  // at once: a long run shows its progress
}

int dryRun(const std::vector<std::string>& levels, const std::string& folder, TextOut& out,
           TextOut& err) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        bank::RestorePlan plan;
        try {
            const std::string path = bank::pathInFolder(folder, bank::levelFileName(levels[i]));
            try {
                bank::planLevelRestore(path, plan);
            } catch (const bank::EInOutError&) {
                reportLevelCleanUp(levels[i], plan.cleanUp, true, out);
                throw;
            }
            reportLevelCleanUp(levels[i], plan.cleanUp, true, out);
            out << levelDescription(levels[i]) << ": would keep " << plan.kept << ", would drop "
                << plan.dropped << '\n';
        } catch (const bank::EInOutError& error) {
            reportFailure(levels, i, error, true, err);
            return kExitFailure;
        }
    }
    out << "dry run: no file was changed\n";
    return kExitSuccess;
}

// Level after level, each one's file rewritten and closed before the next is looked at, as
// RestoreAllLevels goes; the first failure stops the run.
int restoreEach(const std::vector<std::string>& levels, const std::string& folder, bool noHistory,
                TextOut& out, TextOut& err) {
    std::size_t keptFiles = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::optional<bank::BankFileReport> before = inspectLevel(levels[i], folder);
        bank::LevelRestore done;
        KeptCopy kept;
        std::optional<BankFileTarget> target;
        // The clean-up comes first, so that a backup it puts back under the level's name is
        // what the history keeps before the restore rewrites it.
        std::vector<bank::CleanUpStep> early;
        const auto withEarlySteps = [&] {
            done.cleanUp.insert(done.cleanUp.begin(), early.begin(), early.end());
        };
        try {
            target = levelTarget(levels[i], folder);
            early = bank::recoverLevelFile(target->path);
            // Noted before the copy is kept: the restore replaces the level only while it
            // still holds what the history keeps.
            const bank::PlannedLevel planned = bank::planLevel(target->path);
            // The file it replaces goes into the history first, whole, or it is not restored.
            const std::optional<KeptCopy> keeping =
                keepReplacedLevel(folder, levels[i], "restore", *target, err, noHistory, true);
            if (!keeping) {
                withEarlySteps();
                reportLevelCleanUp(levels[i], done.cleanUp, false, out);
                reportNotReached(levels, i, err);
                return kExitFailure;
            }
            kept = *keeping;
            bank::restoreLevelFile(target->path, done, &planned);
            withEarlySteps();
        } catch (const bank::EInOutError& error) {
            withEarlySteps();
            reportLevelCleanUp(levels[i], done.cleanUp, false, out);
            if (target) {
                dropUnusedCopy(*target, kept);
                reportKeptCopy(*target, kept, out);
            }
            reportFailure(levels, i, error, false, err);
            return kExitFailure;
        }
        reportRestored(levels[i], before, done, out);
        reportKeptCopy(*target, kept, out);
        keptFiles += kept.kept ? 1 : 0;
    }
    if (levels.size() > 1) {
        out << "history: " << keptFiles << (keptFiles == 1 ? " replaced file" : " replaced files")
            << " kept in " << kHistoryFolderName << '\n';
    }
    return kExitSuccess;
}

}  // namespace

int runRestore(const RestoreOptions& options, TextOut& out, TextOut& err) {
    if (!options.folder.empty()) {
        if (!bank::fileCalls().isFolder(options.folder)) {
            err << "qbank: " << options.folder << ": cannot work in this folder\n";
            return kExitUsage;
        }
    }
    std::vector<std::string> levels = options.levels;
    if (options.all) {
        // Rather than stop at the first level's missing file in what is not the bank at all.
        if (holdsNoLevelFile(options.folder)) {
            err << "qbank: " << noLevelFileMessage(options.folder) << "; nothing restored\n";
            return kExitFailure;
        }
        levels.clear();
        for (const std::uint32_t amount : bank::PrizeLevels) {
            levels.push_back(std::to_string(amount));
        }
    }
    // A path where a level goes is a mistake in the command, found before any file is touched.
    bool allLevels = true;
    for (const std::string& level : levels) {
        try {
            levelTarget(level, options.folder);
        } catch (const bank::EInOutError&) {
            err << "qbank: " << notALevel(level) << '\n';
            allLevels = false;
        }
    }
    if (!allLevels) {
        err << "qbank: nothing restored\n";
        return kExitUsage;
    }
    if (options.dryRun) {
        return dryRun(levels, options.folder, out, err);
    }
    return restoreEach(levels, options.folder, options.noHistory, out, err);
}

}  // namespace qbank
