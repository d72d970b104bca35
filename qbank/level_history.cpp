#include "qbank/level_history.h"

#include <algorithm>

#include "bank/bank_path.h"
#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "bank/level_file_writer.h"
#include "qbank/history_number.h"

namespace qbank {
namespace {

constexpr std::string_view kFileSuffix = ".dat";

// A failure that means this folder keeps no history, as opposed to a failing disk.
bool refusesHistory(int code) {
    return code == bank::io_code::kAccessDenied || code == bank::io_code::kFileNameTooLong ||
           code == bank::io_code::kInvalidName || code == bank::io_code::kPathNotFound;
}

}  // namespace

std::string historyFolderPath(std::string_view bankFolder) {
    return bank::pathInFolder(bankFolder, kHistoryFolderName);
}

std::vector<HistoryEntry> listHistory(std::string_view bankFolder,
                                      const std::optional<std::string>& level) {
    const std::string folder = historyFolderPath(bankFolder);
    std::vector<HistoryEntry> entries;
    if (!bank::fileCalls().isFolder(folder)) {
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
    if (const int code = makeHistoryFolder(folder); code != 0) {
        if (refusesHistory(code)) {
            return {false,
                    {},
                    "the bank's folder took no " + shown + " folder (" +
                        bank::inOutErrorMessage(code) + ")"};
        }
        throw bank::EInOutError(code);
    }
    try {
        // The number orders the files; the time is only shown.
        const HistoryNumberClaim claim(folder);
        const std::string name = historyFileName(claim.number(), time, level, command);
        bank::writeLevelRecords(bank::pathInFolder(folder, name), records);
        return {true, name.substr(0, name.size() - kFileSuffix.size()), {}};
    } catch (const bank::EInOutError& error) {
        if (refusesHistory(error.code())) {
            return {false,
                    {},
                    shown + " took no new file (" + bank::inOutErrorMessage(error.code()) + ")"};
        }
        throw;
    }
}

KeptCopy keepInHistory(std::string_view bankFolder, const std::string& level,
                       std::string_view command, std::span<const bank::QuestionRecord> records) {
    return keepInHistory(bankFolder, level, command, records, historyTimeNow());
}

}  // namespace qbank
