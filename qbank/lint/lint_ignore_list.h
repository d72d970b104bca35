#pragma once
// The list of findings that lint is told to keep quiet about, as linters take one: a text
// file of lines LEVEL:NUMBER:KIND ("500:1042:same-question"), NUMBER "*" for every record of
// the level and for the level's own findings ("500:*:few-available"). Blank lines and
// everything after a "#" are skipped; blanks around a line, CRLF line ends and a UTF-8
// byte-order mark are taken. Read from outside bytes: any bytes give entries or located
// problems, never more.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qbank/lint/bank_lint.h"
#include "qbank/lint/lint_kinds.h"

namespace qbank {

struct IgnoreEntry {
    std::string level;                    // digits, as a level is named: "500"
    std::optional<std::uint32_t> number;  // none for "*"
    LintKind kind = LintKind::Duplicate;

    friend bool operator==(const IgnoreEntry&, const IgnoreEntry&) = default;
};

struct IgnoreList {
    std::vector<IgnoreEntry> entries;
    // Every problem, as "line 3: ..." (ASCII only), in line order; entries only when none.
    std::vector<std::string> problems;

    bool ignores(const LintFinding& finding) const;
};

IgnoreList parseIgnoreList(std::string_view bytes);

// An entry as a line of the list (without its line end).
std::string ignoreLine(const IgnoreEntry& entry);

}  // namespace qbank
