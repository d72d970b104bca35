/*
 * Writes a finished lint report as text for a terminal or as one JSON object. Both forms print the
 * findings in the order they arrive and take the count of each kind from that same list through
 * countsOf(); the number of ignored findings is only passed on. report.settings is dereferenced
 * without a test, so it must be set.
 */
#include "qbank/lint/lint_report.h"

#include <array>

#include "qbank/text/terminal_text.h"
#include "text_formats/json_text.h"
#include "text_formats/utf8_text.h"

namespace qbank {
namespace {

constexpr std::size_t kQuoteCharacters = 40;

// Place 0 stands for the whole level, which has no record to name: "500", against "500 #7 number
// 1042" for a record.
std::string placeText(const RecordPlace& place) {
    if (place.place == 0) {
        return place.level;
    }
    return place.level + " #" + std::to_string(place.place) + " number " +
           std::to_string(place.number);
}

// Shortened before terminalText() works on it, so the limit counts the text's own characters and
// nothing terminalText() writes is cut in two.
std::string quoted(const std::string& utf8) {
    return "\"" + terminalText(shortQuote(utf8, kQuoteCharacters)) + "\"";
}

// What follows "LEVEL #PLACE number N: KIND: " on a finding's line.
std::string message(const LintFinding& finding) {
    const std::string other = finding.other ? placeText(*finding.other) : std::string();
    // No default case, so that a compiler that warns of unhandled enumerators points here when a
    // kind is added; the return after the switch serves only a value that is no enumerator.
    switch (finding.kind) {
        case LintKind::Duplicate:
            return "question " + quoted(finding.quote) + ", as " + other + " with the same answers";
        case LintKind::SameQuestion:
            return "question " + quoted(finding.quote) + ", as " + other + " with other answers";
        case LintKind::SharedNumber:
            // Needs `other` to be set, as the linter does for every SharedNumber finding. The
            // number itself is left out, since it is already in the line's own place text.
            return "also on " + finding.other->level + " #" + std::to_string(finding.other->place) +
                   ", question " + quoted(finding.quote);
        case LintKind::SameAnswers:
            return finding.field + " " + quoted(finding.quote);
        case LintKind::EmptyText:
            return finding.field + (finding.quote.empty()
                                        ? std::string(" empty")
                                        : " " + quoted(finding.quote) + " " + finding.detail);
        case LintKind::Blanks:
        case LintKind::ControlCharacter:
            return finding.field + " " + quoted(finding.quote) + " " + finding.detail;
        case LintKind::FewAvailable:
            return finding.detail;
    }
    return {};
}

std::string jsonPlace(const RecordPlace& place) {
    return "{\"level\":" + text_formats::jsonString(place.level) +
           ",\"place\":" + text_formats::jsonNumber(place.place) +
           ",\"number\":" + text_formats::jsonNumber(place.number) + "}";
}

// Indexed by the value of LintKind, one slot for each kind, so kinds without findings stay at 0.
std::array<std::size_t, kLintKinds.size()> countsOf(const LintReport& report) {
    std::array<std::size_t, kLintKinds.size()> counts{};
    for (const LintFinding& finding : report.findings) {
        ++counts[static_cast<std::size_t>(finding.kind)];
    }
    return counts;
}

}  // namespace

// Cuts by characters, not bytes, so a letter of two bytes is never split. With a limit of 40, a
// text of exactly 40 characters comes back whole, while one of 41 becomes its first 40 and "...".
std::string shortQuote(const std::string& utf8, std::size_t characters) {
    std::size_t position = 0;
    for (std::size_t count = 0; count < characters && position < utf8.size(); ++count) {
        // Moves `position` past one character; the cut below relies on it standing at a
        // character's boundary.
        if (!text_formats::nextUtf8Character(utf8, position)) {
            return utf8;  // not UTF-8: never cut inside what cannot be read
        }
    }
    return position >= utf8.size() ? utf8 : utf8.substr(0, position) + "...";
}

void writeLintText(const LintReport& report, TextOut& out) {
    for (const LintFinding& finding : report.findings) {
        out << placeText(finding.at) << ": " << lintKindName(finding.kind) << ": "
            << message(finding) << '\n';
    }
    const auto counts = countsOf(report);
    // Lists every kind, also those with a count of 0, so the summary has the same lines in each
    // run.
    for (const LintKind kind : kLintKinds) {
        // The longest name, "control-character", has 17 characters, so a width of 19 keeps the
        // columns apart.
        out << leftAligned(lintKindName(kind), 19)
            << rightAligned(std::to_string(counts[static_cast<std::size_t>(kind)]), 6) << "  "
            << lintKindMeaning(kind)
            << (kind == LintKind::FewAvailable
                    ? " (" + std::to_string(report.settings->minAvailable) + ")"
                    : std::string())
            << '\n';
    }
    std::uint64_t judged = 0;
    for (const LintedLevel& level : report.levels) {
        judged += level.judged;
    }
    const std::size_t found = report.findings.size();
    // The parts join into one line, such as "2 findings in 1 level (120 records of Status 1
    // judged, 1 ignored)"; the ignored and missing parts appear only when they are not 0.
    out << (found == 0 ? std::string("no") : std::to_string(found))
        << (found == 1 ? " finding" : " findings") << " in " << report.levels.size()
        << (report.levels.size() == 1 ? " level" : " levels") << " (" << judged
        << (report.settings->allRecords ? " records" : " records of Status 1") << " judged";
    if (report.ignored != 0) {
        out << ", " << report.ignored << " ignored";
    }
    if (report.missing != 0) {
        out << ", " << report.missing << (report.missing == 1 ? " level has" : " levels have")
            << " no file";
    }
    out << ")\n";
}

void writeLintJson(const LintReport& report, TextOut& out) {
    using text_formats::jsonNumber;
    using text_formats::jsonString;
    out << "{\"folder\":" << jsonString(report.folder)
        << ",\"minAvailable\":" << jsonNumber(report.settings->minAvailable)
        << ",\"allRecords\":" << (report.settings->allRecords ? "true" : "false")
        << ",\"levels\":[";
    for (std::size_t i = 0; i < report.levels.size(); ++i) {
        const LintedLevel& level = report.levels[i];
        out << (i == 0 ? "" : ",") << "{\"level\":" << jsonString(level.level)
            << ",\"file\":" << jsonString(level.file) << ",\"records\":" << level.records
            << ",\"judged\":" << level.judged << "}";
    }
    out << "],\"findings\":[";
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
        const LintFinding& finding = report.findings[i];
        // For a finding of the whole level, place and number are null rather than 0, because 0 is
        // a number that a record can have.
        out << (i == 0 ? "" : ",") << "{\"kind\":" << jsonString(lintKindName(finding.kind))
            << ",\"level\":" << jsonString(finding.at.level)
            << ",\"place\":" << (finding.at.place == 0 ? "null" : std::to_string(finding.at.place))
            << ",\"number\":"
            << (finding.at.place == 0 ? "null" : std::to_string(finding.at.number))
            << ",\"field\":" << jsonString(finding.field)
            << ",\"text\":" << jsonString(finding.quote)
            << ",\"detail\":" << jsonString(finding.detail)
            << ",\"other\":" << (finding.other ? jsonPlace(*finding.other) : "null") << "}";
    }
    out << "],\"counts\":{";
    const auto counts = countsOf(report);
    for (std::size_t i = 0; i < kLintKinds.size(); ++i) {
        // Pairs kLintKinds[i] with counts[i], which holds only while kLintKinds lists the kinds in
        // the enum's order.
        out << (i == 0 ? "" : ",") << jsonString(lintKindName(kLintKinds[i])) << ":" << counts[i];
    }
    // "clean" looks at the remaining findings alone: ignored findings or levels without a file do
    // not make it false.
    out << "},\"ignored\":" << report.ignored
        << ",\"clean\":" << (report.findings.empty() ? "true" : "false") << "}\n";
}

}  // namespace qbank
