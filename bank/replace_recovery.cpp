#include "bank/replace_recovery.h"

#include "bank/in_out_error.h"

namespace bank {
namespace {

bool missing(int code) {
    return code == io_code::kFileNotFound || code == io_code::kPathNotFound;
}

bool taken(int code) {
    return code == io_code::kFileExists || code == io_code::kAlreadyExists;
}

}  // namespace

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
    if (missing(backCode) && taken(newCode)) {
        // Another process's clean-up has put the backup back already: the level's name holds
        // the old content again, as before the replace.
        return code;
    }
    throw EInOutError(code,
                      replaced + " could not be put back; its questions are kept in " + backup);
}

}  // namespace bank
