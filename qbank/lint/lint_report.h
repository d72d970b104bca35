#pragma once
// qbank lint's report: one line per finding, grouped by kind, then the count of each kind;
// or the same as JSON for scripts.

#include <cstdint>
#include <string>
#include <vector>

#include "qbank/lint/bank_lint.h"
#include "qbank/text/text_out.h"

namespace qbank {

struct LintedLevel {
    std::string level;
    std::string file;  // "dane500.dat"
    std::uint64_t records = 0;
    std::uint64_t judged = 0;
};

struct LintReport {
    std::string folder;  // as given, "." for the working folder
    const LintSettings* settings = nullptr;
    std::vector<LintedLevel> levels;    // those with a file
    std::size_t missing = 0;            // levels asked for that have no file
    std::vector<LintFinding> findings;  // those not ignored
    std::size_t ignored = 0;
};

// A text cut to `characters` UTF-8 characters, "..." in place of the rest.
std::string shortQuote(const std::string& utf8, std::size_t characters);

void writeLintText(const LintReport& report, TextOut& out);
void writeLintJson(const LintReport& report, TextOut& out);

}  // namespace qbank
