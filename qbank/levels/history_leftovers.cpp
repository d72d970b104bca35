/*
 * Finds the temporary files that an interrupted keep left in the history folder and decides what
 * becomes of each. A file may go only when its bytes are found whole at the front of the level's
 * file or of a kept file of that level; otherwise it stays and the report asks the user to compare
 * it. With `act` false the same decisions are made and worded, but nothing is removed.
 */
#include "qbank/levels/history_leftovers.h"

#include <optional>

#include "bank/base/bank_path.h"
#include "bank/base/level_file_name.h"
#include "bank/files/file_calls.h"
#include "bank/protocols/leftover_files.h"
#include "qbank/levels/history_file.h"
#include "qbank/levels/history_folder.h"

namespace qbank {
namespace {

constexpr std::string_view kTemporaryMark = ".dat.~q";

// The kept file's name that the temporary file `entry` was to become, if it is one.
std::optional<std::string> copyOfTemporary(const std::string& entry, bool& backup) {
    const std::size_t mark = entry.rfind(kTemporaryMark);
    if (mark == std::string::npos) {
        return std::nullopt;
    }
    // The 4 keeps ".dat" and cuts the rest of the mark: for "X.dat.~q1" the mark is at 1, and the
    // first 5 characters give "X.dat".
    const std::string kept = entry.substr(0, mark + 4);
    const std::optional<bank::LeftoverFile> leftover = bank::leftoverOf(entry, kept);
    if (!leftover || leftover->prepared || !parseHistoryName(kept)) {
        return std::nullopt;
    }
    backup = leftover->backup;
    return kept;
}

// A copy is written from its start, so one that was cut short is a front part of the whole file;
// comparing for equality would miss it.
bool startsWith(const std::string& whole, const std::string& front) {
    return whole.size() >= front.size() && whole.compare(0, front.size(), front) == 0;
}

// Where the bytes of a cut copy of `level` are found whole: the level's file now, or a kept
// file of the level. Empty when nowhere.
std::string whereTheBytesAre(std::string_view bankFolder, const std::string& level,
                             const std::vector<HistoryEntry>& entries, const std::string& bytes) {
    // An empty text is the front of every file, so without this case the report would claim that
    // its records are in the first file that can be read.
    if (bytes.empty()) {
        return "it holds nothing";
    }
    const std::string levelFile = bank::levelFileName(level);
    if (const std::optional<FileBytes> now =
            readFileBytes(bank::pathInFolder(bankFolder, levelFile));
        now && startsWith(now->bytes, bytes)) {
        return "its records are all in " + levelFile;
    }
    for (const HistoryEntry& entry : entries) {
        if (const std::optional<FileBytes> kept = readFileBytes(entry.path);
            kept && startsWith(kept->bytes, bytes)) {
            return "its records are all in the kept file " + entry.id;
        }
    }
    return {};
}

}  // namespace

// A folder that is missing or cannot be listed gives an empty result, not an error.
std::vector<HistoryLeftover> historyLeftovers(std::string_view bankFolder, bool act) {
    std::vector<HistoryLeftover> found;
    const std::string folder = historyFolderPath(bankFolder);
    std::vector<std::string> names;
    if (!bank::fileCalls().isFolder(folder) || bank::fileCalls().listFolder(folder, names) != 0) {
        return found;
    }
    for (const std::string& name : names) {
        bool backup = false;
        const std::optional<std::string> kept = copyOfTemporary(name, backup);
        // This form does not hold the name of the kept file, so the level is unknown and there is
        // nothing to compare with. Such a file is reported and left where it is.
        const bool shortForm = name.starts_with("~qr");
        if (!kept && !shortForm) {
            continue;  // a kept file, or none of ours
        }
        const std::string path = bank::pathInFolder(folder, name);
        // A file whose state cannot be learned is treated like one still in use: both are skipped
        // and not reported.
        bool held = true;
        if (bank::fileCalls().heldByWriter(path, held) != 0 || held) {
            continue;  // a copy being written this moment, or gone meanwhile
        }
        HistoryLeftover leftover{name, false, {}};
        const std::optional<FileBytes> bytes = readFileBytes(path);
        std::string where;
        if (kept && !backup && bytes) {
            const std::string level = parseHistoryName(*kept)->level;
            where =
                whereTheBytesAre(bankFolder, level, listHistory(bankFolder, level), bytes->bytes);
        }
        // `where` is also empty for a backup and for a file that could not be read. Past this
        // branch `bytes` therefore has a value, which the removal below relies on.
        if (where.empty()) {
            leftover.what =
                "a copy for the history that ended before it was whole, holding "
                "records that may be nowhere else; compare it with the level's file "
                "and the kept files, then delete it";
        } else if (!act) {
            // Without `act` this flag means "would be removed"; the file is still there.
            leftover.removed = true;
            leftover.what = "a copy for the history that ended before it was whole; " + where +
                            ", so the next import, restore or undo removes it";
        } else if (bytes->fingerprint && bank::removeIfStill(path, *bytes->fingerprint)) {
            leftover.removed = true;
            leftover.what =
                "removed a copy for the history that ended before it was whole; " + where;
        } else {
            leftover.what = "a copy for the history that ended before it was whole; " + where +
                            ", but it could not be removed";
        }
        found.push_back(std::move(leftover));
    }
    if (act) {
        for (const HistoryLeftover& leftover : found) {
            // All the removed files were in the same folder, so one flush after the first of them
            // found covers the rest.
            if (leftover.removed) {
                bank::fileCalls().syncFolder(bank::pathInFolder(folder, leftover.name));
                break;
            }
        }
    }
    return found;
}

void reportHistoryLeftovers(const std::vector<HistoryLeftover>& leftovers, TextOut& out) {
    for (const HistoryLeftover& leftover : leftovers) {
        out << bank::pathInFolder(std::string(kHistoryFolderName), leftover.name) << ": "
            << leftover.what << '\n';
    }
}

}  // namespace qbank
