/*
 * Checks the folder before a command starts, so that a mistyped one is reported by its own name.
 */
#include "qbank/bank_folder.h"

#include "bank/file_calls.h"

#include "qbank/text_out.h"

namespace qbank {

bool usableBankFolder(const std::string& folder, TextOut& err) {
    if (folder.empty()) {
        return true;
    }
    if (!bank::fileCalls().isFolder(folder)) {
        err << "qbank: " << folder << ": no such folder\n";
        return false;
    }
    return true;
}

}  // namespace qbank
