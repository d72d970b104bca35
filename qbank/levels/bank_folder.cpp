/*
 * Tells whether the folder given with --dir can be used, and whether it looks like a bank at all.
 * A missing folder becomes a refusal, which usableBankFolder also prints; a folder without level
 * files is only an answer, for the caller to report with noLevelFileMessage.
 */
#include "qbank/levels/bank_folder.h"

#include "bank/bank_file_inspection.h"
#include "bank/files/file_calls.h"
#include "bank/records/prize_levels.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/text/text_out.h"

namespace qbank {

std::optional<Refusal> bankFolderRefusal(const std::string& folder) {
    if (folder.empty() || bank::fileCalls().isFolder(folder)) {
        return std::nullopt;
    }
    RefusalText why;
    why << "qbank: " << folder << ": no such folder\n";
    return refusal(why);
}

bool usableBankFolder(const std::string& folder, TextOut& err) {
    const std::optional<Refusal> refusal = bankFolderRefusal(folder);
    if (refusal) {
        report(*refusal, err);
    }
    return !refusal;
}

bool holdsNoLevelFile(const std::string& folder) {
    for (const std::uint32_t amount : bank::PrizeLevels) {
        const bank::BankFileReport report =
            bank::inspectBankFile(levelTarget(std::to_string(amount), folder).path);
        // The first level found ends the search, so a folder that holds the lowest levels costs
        // few inspections, and only one without any costs an inspection for each prize level.
        if (report.exists || !report.leftovers.empty()) {
            return false;
        }
    }
    return true;
}

std::string noLevelFileMessage(const std::string& folder) {
    return "no level file in " + (folder.empty() ? std::string("the working folder") : folder) +
           ": is this the quiz's folder? It holds the files dane100.dat to dane1000000.dat; "
           "name it with --dir";
}

}  // namespace qbank
