/*
 * Runs the recovery of an interrupted commit and turns its outcome into messages on `err`. Nothing
 * is returned, so a caller goes on the same way after every outcome, a kept or busy one included,
 * and only the text tells them apart.
 */
#include "qbank/levels/commit_recovery_report.h"

#include <vector>

#include "bank/protocols/level_commit.h"

namespace qbank {
namespace {

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        // The separator goes before each name but the first: two names give "A, B", an empty list
        // gives an empty text.
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

}  // namespace

void finishInterruptedCommitFirst(const std::string& folder, TextOut& err) {
    using Outcome = bank::CommitRecovery::Outcome;
    const bank::CommitRecovery recovery = bank::finishInterruptedCommit(folder);
    switch (recovery.outcome) {
        case Outcome::NoJournal:
            return;
        case Outcome::RolledForward:
            // With one name the line ends in ": A took its imported content", with two in ": A, B
            // took their imported content"; with none it stops after "finished now".
            err << "qbank: an import --all had ended before it was done; it is finished now"
                << (recovery.replaced.empty() ? std::string()
                                              : ": " + listed(recovery.replaced) +
                                                    (recovery.replaced.size() == 1
                                                         ? " took its imported content"
                                                         : " took their imported content"))
                << '\n';
            return;
        case Outcome::RolledBack:
            err << "qbank: an import --all had ended before it changed any level; it is undone"
                << (recovery.removed.empty()
                        ? std::string()
                        : " (removed its own files: " + listed(recovery.removed) + ")")
                << '\n';
            return;
        case Outcome::Kept:
        case Outcome::Busy:
            for (const std::string& kept : recovery.kept) {
                err << "qbank: warning: " << kept << '\n';
            }
            return;
    }
}

}  // namespace qbank
