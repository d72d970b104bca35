#pragma once
// qbank lint: the content of some levels judged as a quiz maintainer would (bank_lint.h).

#include <cstdint>
#include <string>
#include <vector>

#include "qbank/text/text_out.h"

namespace qbank {

inline constexpr std::uint64_t kDefaultMinAvailable = 10;

struct LintOptions {
    std::string folder;               // UTF-8; empty for the working folder
    std::vector<std::string> levels;  // none: every prize level
    bool json = false;
    bool allRecords = false;
    std::uint64_t minAvailable = kDefaultMinAvailable;
    std::string ignoreFile;  // empty: none
};

// The findings on `out`; 0 when there is none, 1 when there is one (or a file is damaged:
// its problems go to `err`), 2 when the folder, a level or the ignore list cannot be used.
int runLint(const LintOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
