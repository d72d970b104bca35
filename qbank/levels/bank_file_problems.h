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
    // How a person settles this kind of problem, the same for every file it applies to (the
    // file called BACKUP): a listing prints it once, after the problems. Empty: the message
    // says all.
    std::string advice;
    std::string file;  // the file the advice is about, where it names one

    // The message and its advice for this file in one text, for a problem listed alone (JSON).
    std::string whole() const;
};

// Nothing for a sound or a missing file without leftovers.
std::vector<BankFileProblem> problemsOf(const bank::BankFileReport& report);

// A JSON array of {"kind": ..., "message": ...} objects, each message with its advice.
std::string problemsAsJson(const std::vector<BankFileProblem>& problems);

// Each distinct advice of `problems`, in the order first met: what a listing prints once.
std::vector<std::string> advicesOf(const std::vector<BankFileProblem>& problems);

}  // namespace qbank
