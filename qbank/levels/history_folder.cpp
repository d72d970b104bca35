/*
 * Finds, makes and lists the folder that holds a bank's kept files. Making and listing both tell a
 * missing folder from a name held by something else: the first is ordinary, the second is reported
 * as kHistoryNotAFolder, as a code by makeHistoryFolder and as an exception by listHistory.
 */
#include "qbank/levels/history_folder.h"

#include <algorithm>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/files/file_calls.h"

namespace qbank {

std::string historyNotAFolderMessage() {
    return std::string(kHistoryFolderName) +
           " is not a folder (a file or a link holds its name); move it away";
}

int makeHistoryFolder(const std::string& path) {
    const bank::FileCalls& calls = bank::fileCalls();
    // The making is tried at once and its code examined afterwards; asking first whether the
    // folder exists would leave a gap in which another process could make it.
    const int code = calls.makeFolder(path);
    if (code == 0) {
        // The new entry is durable before anything is kept in it (nothing to do on Windows,
        // whose new folder is written through).
        const int synced = calls.syncFolder(path);
        // A file system that offers no folder flush still counts as success; any other flush error
        // is passed on.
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
        // Only a name that nothing holds means an empty history. The link check stands beside the
        // identity check because a link to nothing holds the name too.
        bank::FileIdentity identity;
        if (bank::fileCalls().identityOf(folder, identity) == 0 || bank::fileCalls().isLink(folder)) {
            throw bank::EInOutError(kHistoryNotAFolder, historyNotAFolderMessage());
        }
        return entries;
    }
    std::vector<std::string> names;
    if (const int code = bank::fileCalls().listFolder(folder, names); code != 0) {
        throw bank::EInOutError(code);
    }
    for (const std::string& name : names) {
        std::optional<HistoryEntry> entry = parseHistoryName(name);
        // Names that do not parse as kept files, such as the temporary files of an unfinished
        // copy, are passed over without an error. The path is filled in here because the parser
        // sees the bare name only.
        if (entry && (!level || entry->level == *level)) {
            entry->path = bank::pathInFolder(folder, name);
            entries.push_back(std::move(*entry));
        }
    }
    std::sort(entries.begin(), entries.end(), keptBefore);
    return entries;
}

}  // namespace qbank
