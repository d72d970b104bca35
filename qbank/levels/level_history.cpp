#include "qbank/levels/level_history.h"

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/files/file_calls.h"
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

}  // namespace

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
            throw bank::EInOutError(code, historyNotAFolderMessage());
        }
        if (!existed && refusesHistory(code)) {
            return {.reason = "the bank's folder took no " + shown + " folder (" +
                              bank::inOutErrorMessage(code) + ")"};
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
