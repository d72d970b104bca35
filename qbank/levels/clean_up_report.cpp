/*
 * Turns the steps of a clean-up into report lines, one per step in the order given, and touches no
 * file itself.
 */
#include "qbank/levels/clean_up_report.h"

namespace qbank {

void reportCleanUp(const std::string& file, const std::vector<bank::CleanUpStep>& steps,
                   bool dryRun, TextOut& out) {
    for (const bank::CleanUpStep& step : steps) {
        // "put back" reads right in both forms, "clean-up would put back X" and "clean-up: put
        // back X", so only the other two actions choose a tense.
        out << file << ": " << (dryRun ? "clean-up would " : "clean-up: ");
        switch (step.action) {
            case bank::CleanUpAction::PutBack:
                out << "put back " << step.file.name;
                break;
            case bank::CleanUpAction::Remove:
                out << (dryRun ? "remove " : "removed ") << step.file.name;
                break;
            case bank::CleanUpAction::Leave:
                out << (dryRun ? "leave " : "left ") << step.file.name;
                break;
        }
        out << " (" << step.reason << ")\n";
    }
}

}  // namespace qbank
