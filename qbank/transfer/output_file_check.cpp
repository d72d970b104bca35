#include "qbank/transfer/output_file_check.h"

#include <vector>

#include "bank/base/bank_path.h"
#include "bank/files/file_calls.h"
#include "qbank/levels/bank_own_names.h"
#include "qbank/levels/history_folder.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/windows_names.h"

namespace qbank {
namespace {

// What the path names, links followed; nothing when there is nothing or it cannot be asked.
std::optional<bank::FileIdentity> fileIdentity(const std::string& path) {
    bank::FileIdentity identity;
    if (bank::fileCalls().identityOf(path, identity) != 0) {
        return std::nullopt;
    }
    return identity;
}

// The bank's own file that `output` is another name of, if any.
std::optional<std::string> bankFileNamed(const std::string& output, const std::string& bankFolder) {
    const std::optional<bank::FileIdentity> target = fileIdentity(output);
    if (!target) {
        return std::nullopt;  // nothing there yet: whatever is written, it is a new file
    }
    std::vector<std::string> entries;
    if (bank::fileCalls().listFolder(bankFolder, entries) != 0) {
        return std::nullopt;
    }
    for (const std::string& entry : entries) {
        if (isBankOwnName(entry) && fileIdentity(bank::pathInFolder(bankFolder, entry)) == target) {
            return entry;
        }
    }
    return std::nullopt;
}

// Whether `output` is in the bank's history folder, or another name of a file in it: the
// history holds the only copy of what a command replaced.
bool inHistory(const std::string& output, const std::string& bankFolder) {
    const std::string history = historyFolderPath(bankFolder);
    const std::optional<bank::FileIdentity> folder = fileIdentity(history);
    if (!folder) {
        return false;
    }
    const std::string outputFolder = bank::folderOfPath(output);
    if (fileIdentity(outputFolder.empty() ? std::string(".") : outputFolder) == folder) {
        return true;
    }
    const std::optional<bank::FileIdentity> target = fileIdentity(output);
    std::vector<std::string> entries;
    if (!target || bank::fileCalls().listFolder(history, entries) != 0) {
        return false;
    }
    for (const std::string& entry : entries) {
        if (fileIdentity(bank::pathInFolder(history, entry)) == target) {
            return true;
        }
    }
    return false;
}

// A name Windows keeps for a device or for a stream of another file. Refused on every
// system: an export is made to be opened on Windows, and the bank's folder is a Windows
// game's, where such a name writes to a device or into another file, the bank's own included.
std::optional<RefusedOutput> refusedWindowsName(const std::string& output,
                                                const std::string& bankFolder) {
    if (const std::optional<std::string> device = windowsDeviceName(output)) {
        // "CON" alone is said once: "CON is a device", not "CON: CON is a device".
        const bool alone = device->size() == output.size();
        return RefusedOutput{(alone ? std::string() : output + ": ") + *device +
                                 " is a device, not a file (Windows keeps the name, with any "
                                 "extension, for it in every folder); write the export under "
                                 "another name, such as level500.csv, or to standard output "
                                 "with -o -",
                             kExitUsage};
    }
    const std::optional<std::string> host = streamHost(output);
    if (!host) {
        return std::nullopt;
    }
    // The file it is a stream of is judged as the whole name would be, by name and identity.
    std::optional<std::string> bankFile;
    if (isBankOwnName(*host)) {
        bankFile = bank::splitPath(*host).name;
    } else {
        bankFile = bankFileNamed(*host, bankFolder);
    }
    const std::string of =
        bankFile ? "the question bank file " + *bankFile
        : inHistory(*host, bankFolder)
            ? "a file of the bank's history (" + std::string(kHistoryFolderName) + ")"
            : "the file " + *host;
    return RefusedOutput{output + ": a ':' after the drive names a stream of " + of +
                             " on NTFS, not a file of its own; write the export under a "
                             "name without ':', such as level500.csv",
                         kExitUsage};
}

}  // namespace

std::optional<RefusedOutput> refusedOutput(const std::string& output,
                                           const std::string& bankFolder) {
    if (std::optional<RefusedOutput> refused = refusedWindowsName(output, bankFolder)) {
        return refused;
    }
    if (isBankOwnName(output)) {
        return RefusedOutput{output +
                                 ": the name of a question bank file (dane<LEVEL>.dat, or a "
                                 "temporary file or backup of one); write the export under "
                                 "another name, such as level500.csv",
                             kExitUsage};
    }
    if (const std::optional<std::string> bankFile = bankFileNamed(output, bankFolder)) {
        return RefusedOutput{output + ": another name of the question bank file " + *bankFile +
                                 " (a link to it, or the same file); write the export under "
                                 "a name of its own",
                             kExitUsage};
    }
    if (inHistory(output, bankFolder)) {
        return RefusedOutput{output + ": a file of the bank's history (" +
                                 std::string(kHistoryFolderName) +
                                 "), or another name of one, which holds the only copy of what "
                                 "a command replaced; write the export under a name of its own "
                                 "outside that folder",
                             kExitUsage};
    }
    if (bank::fileCalls().isFolder(output)) {
        return RefusedOutput{output + ": a folder; name a file in it, such as " +
                                 bank::pathInFolder(output, "level500.csv"),
                             kExitUsage};
    }
    if (bank::fileCalls().isSpecialFile(output)) {
        // Written whole through a new file and a rename, the export would take its place.
        return RefusedOutput{output +
                                 ": a device or a pipe, not a file (an export is written whole "
                                 "to a new file that then takes the name, which would put a "
                                 "file in its place); write to standard output with -o - and "
                                 "send that where it should go",
                             kExitUsage};
    }
    const std::string folder = bank::folderOfPath(output);
    if (!folder.empty() && !bank::fileCalls().isFolder(folder)) {
        return RefusedOutput{output + ": there is no folder " + folder +
                                 "; make it first, or name a file in a folder that exists",
                             kExitUsage};
    }
    return std::nullopt;
}

}  // namespace qbank
