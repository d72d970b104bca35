/*
 * Runs the folder-wide commit recovery, then one level's clean-up, and returns only the latter's
 * steps.
 */
#include "bank/protocols/bank_recovery.h"

#include "bank/base/bank_path.h"
#include "bank/protocols/level_commit.h"

namespace bank {

std::vector<CleanUpStep> recoverLevelFile(const std::string& path) {
    finishInterruptedCommit(splitPath(path).folder);
    return recoverEndedRewrites(path);
}

}  // namespace bank
