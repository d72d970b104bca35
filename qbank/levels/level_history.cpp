#include "qbank/levels/level_history.h"

#include <algorithm>

#include "bank/bank_path.h"
#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "qbank/levels/history_file.h"
#include "qbank/levels/history_number.h"

namespace qbank {
namespace {

constexpr std::string_view kFileSuffix = ".dat";

// A failure that means this folder keeps no history, as opposed to a failing disk.
bool refusesHistory(int code) {
    return code == bank::io_code::kAccessDenied || code == bank::io_code::kFileNameTooLong ||
           code == bank::io_code::kInvalidName || code == bank::io_code::kPathNotFound;
}

std::string notAFolder() {
    return std::string(kHistoryFolderName) +
           " is not a folder (a file or a link holds its name); move it away";
}

}  // namespace

int makeHistoryFolder(const std::string& path) {
    const bank::FileCalls& calls = bank::fileCalls();
    const int code = calls.makeFolder(path);
    if (code == 0) {
        // The new entry is durable before anything is kept in it (nothing to do on Windows,
        // whose new folder is written through).
        const int synced = calls.syncFolder(path);
        return synced == bank::io_code::kInvalidParameter ||
                       synced == bank::io_code::kNotSupported
                   ? 0
                   : synced;
    }
    if (code != bank::io_code::kFileExists && code != bank::io_code::kAlreadyExists) {
        return code;
    }
    // A file or a link in the folder's place: the history is not where it must be.
    return calls.isFolder(path) ? 0 : kHistoryNotAFolder;
}

std::string historyFolderPath(std::string_view bankFolder) {
    return bank::pathInFolder(bankFolder, kHistoryFolderName);
}

std::vector<HistoryEntry> listHistory(std::string_view bankFolder,
                                      const std::optional<std::string>& level) {
    const std::string folder = historyFolderPath(bankFolder);
    std::vector<HistoryEntry> entries;
    if (!bank::fileCalls().isFolder(folder)) {
        bank::FileIdentity identity;
        if (bank::fileCalls().identityOf(folder, identity) == 0 || bank::fileCalls().isLink(folder)) {
            throw bank::EInOutError(kHistoryNotAFolder, notAFolder());
        }
        return entries;
    }
    std::vector<std::string> names;
    if (const int code = bank::fileCalls().listFolder(folder, names); code != 0) {
        throw bank::EInOutError(code);
    }
    for (const std::string& name : names) {
        std::optional<HistoryEntry> entry = parseHistoryName(name);
        if (entry && (!level || entry->level == *level)) {
            entry->path = bank::pathInFolder(folder, name);
            entries.push_back(std::move(*entry));
        }
    }
    std::sort(entries.begin(), entries.end(), keptBefore);
    return entries;
}

KeptCopy keepInHistory(std::string_view bankFolder, const std::string& level,
                       std::string_view command, std::span<const bank::QuestionRecord> records,
                       std::string_view time) {
    const std::string folder = historyFolderPath(bankFolder);
    const std::string shown = std::string(kHistoryFolderName);
    const bool existed = bank::fileCalls().isFolder(folder);
    if (const int code = makeHistoryFolder(folder); code != 0) {
        // Only a folder that is not there and cannot be made leaves the bank without a
        // history; one that is there must take the copy.
        if (code == kHistoryNotAFolder) {
            throw bank::EInOutError(code, notAFolder());
        }
        if (!existed && refusesHistory(code)) {
            return {false,
                    {},
                    "the bank's folder took no " + shown + " folder (" +
                        bank::inOutErrorMessage(code) + ")",
                    {},
                    {}};
        }
        throw bank::EInOutError(code);
    }
    KeptCopy kept;
    kept.leftovers = historyLeftovers(bankFolder, true);
    try {
        // The number orders the files; the time is only shown. The claim holds the number
        // until the file is in place, so no other writer takes its name.
        const HistoryNumberClaim claim(folder);
        const std::string name = historyFileName(claim.number(), time, level, command);
        const std::string path = bank::pathInFolder(folder, name);
        writeHistoryFile(path, records);
        kept.kept = true;
        kept.id = name.substr(0, name.size() - kFileSuffix.size());
        kept.path = path;
    } catch (const bank::EInOutError& error) {
        if (error.code() == bank::io_code::kAccessDenied) {
            throw bank::EInOutError(
                error.code(),
                shown + " takes no new file (" + bank::inOutErrorMessage(error.code()) + ")");
        }
        throw;
    }
    return kept;
}

KeptCopy keepInHistory(std::string_view bankFolder, const std::string& level,
                       std::string_view command, std::span<const bank::QuestionRecord> records) {
    return keepInHistory(bankFolder, level, command, records, historyTimeNow());
}

}  // namespace qbank
