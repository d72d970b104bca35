#pragma once
// What is wrong with an inspected bank file, in words, for the status and show commands.

#include <string>
#include <vector>

#include "bank/bank_file_inspection.h"

namespace qbank {

struct BankFileProblem {
    // A fixed key for scripts: "unreadable", "partial-last-record", "too-many-records",
    // "leftover-files", "backup-file" (one per backup, which only a person removes).
    std::string kind;
    std::string message;  // for people
};

// Nothing for a sound or a missing file without leftovers.
std::vector<BankFileProblem> problemsOf(const bank::BankFileReport& report);

// A JSON array of {"kind": ..., "message": ...} objects.
std::string problemsAsJson(const std::vector<BankFileProblem>& problems);

}  // namespace qbank
