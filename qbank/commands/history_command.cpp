/*
 * Lists the kept copies of level files or prunes them, both from the entries that listHistory
 * returns. A listing reads the copies that are not links and compares them with the level's
 * present file; pruning goes by age alone and does not look at content, so it depends on the
 * entries being oldest first. Trouble with a single copy is reported for that copy and the run
 * goes on, while a history that cannot be listed ends it.
 */
#include "qbank/commands/history_command.h"

#include <map>
#include <vector>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/base/level_file_name.h"
#include "bank/files/file_calls.h"
#include "qbank/formats/question_file.h"
#include "qbank/levels/bank_folder.h"
#include "qbank/levels/history_leftovers.h"
#include "qbank/levels/level_contents.h"
#include "qbank/levels/level_diff.h"
#include "qbank/levels/level_history.h"
#include "qbank/text/exit_status.h"
#include "text_formats/error_box_text.h"

namespace qbank {
namespace {

// The records of each level's file now, read once per level; nothing for a file that cannot
// be read.
class CurrentLevels {
  public:
    explicit CurrentLevels(const std::string& folder) : folder_(folder) {}

    // A failed read is remembered as an empty optional, so a bad level file is tried once, not
    // once per copy. The reference returned stays valid through later calls, since a std::map does
    // not move its elements.
    const std::optional<LevelContents>& of(const std::string& level) {
        const auto found = levels_.find(level);
        if (found != levels_.end()) {
            return found->second;
        }
        std::optional<LevelContents> contents;
        try {
            contents = readLevelContents(bank::pathInFolder(folder_, bank::levelFileName(level)));
        } catch (const bank::EInOutError&) {
        }
        return levels_.emplace(level, std::move(contents)).first->second;
    }

  private:
    std::string folder_;
    std::map<std::string, std::optional<LevelContents>> levels_;
};

int list(const HistoryOptions& options, const std::vector<HistoryEntry>& entries, TextOut& out) {
    if (entries.empty()) {
        out << "no history kept in " << historyFolderPath(options.folder) << '\n';
        reportHistoryLeftovers(historyLeftovers(options.folder, false), out);
        return kExitSuccess;
    }
    std::vector<std::array<std::string, 6>> rows{
        {"id", "level", "command", "time", "records", "differ"}};
    // Runs parallel to `rows`, the empty first mark belonging to the header, so each row added
    // needs a mark added with it.
    std::vector<std::string> marks{""};
    CurrentLevels current(options.folder);
    for (const HistoryEntry& entry : entries) {
        // "?" stays where a value cannot be had: in both columns for a link or an unreadable copy,
        // in `differ` alone for a damaged copy or a level whose present file cannot be read.
        std::string records = "?";
        std::string differ = "?";
        std::string mark;
        if (bank::fileCalls().isLink(entry.path)) {
            // Its content is another file's, which may change: no copy the history kept.
            mark = "not kept: a link to another file";
        } else {
            try {
                const LevelContents kept = readLevelContents(entry.path);
                records = std::to_string(kept.records.size());
                if (kept.partialBytes != 0) {
                    mark = "damaged: a partial last record (" + std::to_string(kept.partialBytes) +
                           " bytes)";
                } else if (kept.records.size() > kMaxImportedRecords) {
                    mark = "damaged: more than 3500 records";
                } else if (const std::optional<LevelContents>& now = current.of(entry.level)) {
                    differ = std::to_string(diffLevels(now->records, kept.records).differing());
                }
            } catch (const bank::EInOutError& error) {
                mark = "unreadable: " + text_formats::errorBoxText(error.what());
            }
        }
        rows.push_back({entry.id, entry.level, entry.command, readableHistoryTime(entry.time),
                        records, differ});
        marks.push_back(mark);
    }
    // A column is as wide as its longest cell, header included, so the rows have to be complete
    // before the first is written.
    std::array<std::size_t, 6> widths{};
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The counts are right-aligned; the last column (or the mark) ends the line.
            out << (i >= 4 ? rightAligned(row[i], widths[i]) : leftAligned(row[i], widths[i]))
                << (i + 1 < row.size() ? "  "
                    : marks[r].empty() ? "\n"
                                       : "  ");
        }
        if (!marks[r].empty()) {
            out << marks[r] << '\n';
        }
    }
    reportHistoryLeftovers(historyLeftovers(options.folder, false), out);
    return kExitSuccess;
}

int prune(std::size_t keep, const std::vector<HistoryEntry>& entries, TextOut& out, TextOut& err) {
    // Entries are oldest first: per level, all but the last `keep` go.
    std::map<std::string, std::size_t> perLevel;
    for (const HistoryEntry& entry : entries) {
        ++perLevel[entry.level];
    }
    std::size_t removed = 0;
    std::size_t kept = 0;
    int status = kExitSuccess;
    for (const HistoryEntry& entry : entries) {
        // `left` counts this entry and the later ones of its level, and the test uses its value
        // before the decrement. With keep 2 and five copies it runs 5, 4, 3, which go, then 2 and
        // 1, which stay; with keep 0 none is spared.
        std::size_t& left = perLevel[entry.level];
        if (left-- <= keep) {
            ++kept;
            continue;
        }
        if (const int code = bank::fileCalls().remove(entry.path); code != 0) {
            err << "qbank: " << entry.id << ": "
                << text_formats::errorBoxText(bank::inOutErrorMessage(code)) << '\n';
            status = kExitFailure;
            // The file could not be removed, so it counts as kept, and removed plus kept equals
            // the number of entries. The entries after it are still tried.
            ++kept;
            continue;
        }
        out << "removed " << entry.id << '\n';
        ++removed;
    }
    // One sync follows the removals instead of one per file; a removal means there is an entry, so
    // front() has a path to give. The two codes let through are taken as a system that cannot sync
    // a folder, which is no failure of the pruning.
    if (removed != 0) {
        if (const int code = bank::fileCalls().syncFolder(entries.front().path);
            code != 0 && code != bank::io_code::kInvalidParameter &&
            code != bank::io_code::kNotSupported) {
            err << "qbank: " << kHistoryFolderName << ": "
                << text_formats::errorBoxText(bank::inOutErrorMessage(code)) << '\n';
            status = kExitFailure;
        }
    }
    out << "history: removed " << removed << ", kept " << kept << '\n';
    return status;
}

}  // namespace

int runHistory(const HistoryOptions& options, TextOut& out, TextOut& err) {
    if (!usableBankFolder(options.folder, err)) {
        return kExitUsage;
    }
    std::vector<HistoryEntry> entries;
    try {
        entries = listHistory(options.folder, options.level);
    } catch (const bank::EInOutError& error) {
        err << "qbank: " << historyFolderPath(options.folder) << ": "
            << text_formats::errorBoxText(error.what()) << '\n';
        return kExitFailure;
    }
    // Tests that a number was given, not its value: 0 prunes too, and asks for no copy to be left.
    if (options.keep) {
        // Pruning clears up after cut copies as the commands that keep copies do.
        reportHistoryLeftovers(historyLeftovers(options.folder, true), out);
        return prune(*options.keep, entries, out, err);
    }
    // A listing read only in part ("| head") has ended normally when its reader goes.
    return list(options, entries, out);
}

}  // namespace qbank
