#include "bank/replace_recovery.h"

#include "bank/in_out_error.h"

namespace bank {

int recoverHalfDoneReplace(int code, const std::string& replacement, const std::string& replaced,
                           const std::string& backup, const MoveFile& move,
                           const RemoveFile& remove) {
    if (move(backup, replaced) == 0) {
        return code;
    }
    if (move(replacement, replaced) == 0) {
        // The new content is complete and durable: the old one has served its purpose.
        remove(backup);
        return 0;
    }
    throw EInOutError(code,
                      replaced + " could not be put back; its questions are kept in " + backup);
}

}  // namespace bank
