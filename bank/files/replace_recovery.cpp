#include "bank/files/replace_recovery.h"

#include "bank/base/in_out_error.h"

namespace bank {

int recoverHalfDoneReplace(int code, const std::string& replacement, const std::string& replaced,
                           const std::string& backup, const MoveFile& move,
                           const RemoveFile& remove) {
    const int backCode = move(backup, replaced);
    if (backCode == 0) {
        return code;
    }
    const int newCode = move(replacement, replaced);
    if (newCode == 0) {
        // The new content is complete and durable: the old one has served its purpose.
        remove(backup);
        return 0;
    }
    if (isMissing(backCode) && isTaken(newCode)) {
        // Another process's clean-up has put the backup back already: the level's name holds
        // the old content again, as before the replace.
        return code;
    }
    throw EInOutError(code,
                      replaced + " could not be put back; its questions are kept in " + backup);
}

}  // namespace bank
