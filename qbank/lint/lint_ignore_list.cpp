/*
 * Turns the bytes of an ignore list into entries, and tells whether an entry covers a finding.
 * parseIgnoreList() cuts the bytes into lines, strips comments and blanks, and hands each
 * remaining line to entryOf(), which gives an entry or a problem. A single problem empties the
 * entries, so a list applies as a whole or not at all.
 */
#include "qbank/lint/lint_ignore_list.h"

#include <algorithm>
#include <charconv>

namespace qbank {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// False for an empty text, so an empty LEVEL or NUMBER is refused.
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A part of the line in a message: printable ASCII kept, anything else as '?', and cut short,
// so that no bytes of the file reach the terminal as they are.
std::string shown(std::string_view part) {
    std::string out = "'";
    for (const char c : part.substr(0, 40)) {
        out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    }
    return out + (part.size() > 40 ? "...'" : "'");
}

std::string kindChoices() {
    std::string names;
    for (const LintKind kind : kLintKinds) {
        names += (names.empty() ? "" : ", ") + std::string(lintKindName(kind));
    }
    return names;
}

// The entry of one line (without its comment, trimmed), or why it is none.
std::optional<IgnoreEntry> entryOf(std::string_view line, std::string& problem) {
    const std::size_t first = line.find(':');
    // Exactly two colons are wanted: the test below refuses a line with fewer and one with a
    // third.
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos || line.find(':', second + 1) != std::string_view::npos) {
        problem = "expected LEVEL:NUMBER:KIND (e.g. 500:1042:duplicate), not " + shown(line);
        return std::nullopt;
    }
    const std::string_view level = line.substr(0, first);
    const std::string_view number = line.substr(first + 1, second - first - 1);
    const std::string_view kindName = line.substr(second + 1);
    IgnoreEntry entry;
    // ignores() compares levels as text, so "0500" would never match level "500"; a leading zero
    // is refused, except in "0" itself.
    if (!allDigits(level) || (level.size() > 1 && level[0] == '0') || level.size() > 10) {
        problem = "LEVEL must be a level's amount (e.g. 500), not " + shown(level);
        return std::nullopt;
    }
    entry.level = std::string(level);
    if (number != "*") {
        std::uint32_t value = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars reports a value above 4294967295 as an error, and stops early at a character
        // that is no digit. Leading zeros pass here, as the number is kept as a value: "0042" is
        // 42.
        if (!allDigits(number) || error != std::errc() || end != number.data() + number.size()) {
            problem =
                "NUMBER must be a record's number (0 to 4294967295) or *, not " + shown(number);
            return std::nullopt;
        }
        entry.number = value;
    }
    const std::optional<LintKind> kind = lintKindNamed(kindName);
    if (!kind) {
        problem = "KIND must be one of " + kindChoices() + ", not " + shown(kindName);
        return std::nullopt;
    }
    entry.kind = *kind;
    // A finding of the whole level has place 0, which ignores() never matches to an entry with a
    // number, so such an entry could have no effect.
    if (entry.kind == LintKind::FewAvailable && entry.number) {
        problem = "few-available is a finding of the whole level: write " + entry.level +
                  ":*:few-available";
        return std::nullopt;
    }
    return entry;
}

}  // namespace

IgnoreList parseIgnoreList(std::string_view bytes) {
    IgnoreList list;
    if (bytes.starts_with(kByteOrderMark)) {
        // Left in place, the mark would become part of the first line's LEVEL.
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::size_t lineNumber = 0;
    while (!bytes.empty()) {
        // Blank and comment lines count too, so the number in a problem is the line's number in
        // the file.
        ++lineNumber;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // Without a final line end the rest of the bytes is the last line, and taking all of it
        // ends the loop.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        std::string problem;
        if (std::optional<IgnoreEntry> entry = entryOf(line, problem)) {
            list.entries.push_back(std::move(*entry));
        } else {
            list.problems.push_back("line " + std::to_string(lineNumber) + ": " + problem);
        }
    }
    if (!list.problems.empty()) {
        list.entries.clear();
    }
    return list;
}

// An entry without a number covers the level's records and the level's own finding alike. With a
// number, the place must not be 0: a finding of the whole level carries number 0, which a real
// record may have too.
bool IgnoreList::ignores(const LintFinding& finding) const {
    return std::any_of(entries.begin(), entries.end(), [&](const IgnoreEntry& entry) {
        return entry.kind == finding.kind && entry.level == finding.at.level &&
               (!entry.number || (finding.at.place != 0 && *entry.number == finding.at.number));
    });
}

// The inverse of entryOf(): parsing the line of a parsed entry gives an equal entry, though "0042"
// comes back as "42".
std::string ignoreLine(const IgnoreEntry& entry) {
    return entry.level + ":" + (entry.number ? std::to_string(*entry.number) : "*") + ":" +
           std::string(lintKindName(entry.kind));
}

}  // namespace qbank
