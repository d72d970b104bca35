/*
 * Predicts how a spreadsheet would alter a text, and finds error values left in question and
 * answer texts. The predictions come from small scanners that step an index through the text and
 * accept it only if they reach its end. spreadsheetChange runs them in a fixed order, from number
 * through formula and date to logical value, and the first match decides. Nothing is kept between
 * calls.
 */
#include "qbank/spreadsheet_text.h"

#include <algorithm>
#include <array>

namespace qbank {
namespace {

// ASCII only and independent of the locale; a negative char, as in UTF-8 letters, is simply not a
// digit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits from `at` on; how many.
std::size_t digitsAt(std::string_view text, std::size_t at) {
    // A start at or past the end gives 0, so callers may pass at + 1 without checking it first.
    std::size_t count = 0;
    while (at + count < text.size() && isDigit(text[at + count])) {
        ++count;
    }
    return count;
}

// A decimal number as a spreadsheet reads one: a sign, digits with a point, an exponent.
// `changed` tells whether the number it shows again differs from the text.
bool readsAsNumber(std::string_view text, bool& changed) {
    std::size_t at = 0;
    const bool plus = !text.empty() && text[0] == '+';
    at += (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    const std::size_t whole = digitsAt(text, at);
    at += whole;
    std::size_t fraction = 0;
    bool point = false;
    if (at < text.size() && text[at] == '.') {
        point = true;
        fraction = digitsAt(text, at + 1);
        at += 1 + fraction;
    }
    // At least one digit is needed on either side of the point: "-.5" goes on, while "-" and "."
    // are not numbers.
    if (whole + fraction == 0) {
        return false;
    }
    bool exponent = false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t sign = at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-');
        const std::size_t digits = digitsAt(text, at + 1 + sign);
        // "1e5" and "1e+5" have exponent digits; "1e" and "1e+" have none and stay text.
        if (digits == 0) {
            return false;
        }
        exponent = true;
        at += 1 + sign + digits;
    }
    // Anything left over makes it no number: "1/2" stops at the slash and is left for the date
    // test.
    if (at != text.size()) {
        return false;
    }
    const std::string_view integer = text.substr(plus || text[0] == '-' ? 1 : 0, whole);
    // Digits without the integer part's leading zeros: "0012.5" has 4 + 1 digits less 2 zeros, so
    // 3. Zeros after the point still count: "0.05" gives 3 - 1 = 2.
    const std::size_t significant =
        whole + fraction -
        std::min(whole, integer.find_first_not_of('0') == std::string_view::npos
                            ? whole
                            : integer.find_first_not_of('0'));
    // True for "+5", "1e3", "007", ".5", "5.", "1.50" and for 16 significant digits; false for
    // "0", "-12" and "0.5", which are shown again as written.
    changed = plus || exponent || (whole > 1 && text[plus || text[0] == '-'] == '0') ||
              whole == 0 || (point && (fraction == 0 || text.back() == '0')) || significant > 15;
    return true;
}

// "1/2", "3/4/2026", "2026-12-13", "1 1/2", "12:30", "12:30:15": a date, a fraction or a time.
bool readsAsDateOrTime(std::string_view text) {
    // Judges the shape alone, not the calendar: "45/99" counts as well as "3/4".
    std::size_t at = digitsAt(text, 0);
    if (at == 0 || at > 4) {
        return false;
    }
    // In "1 1/2" the index moves from 1 to 3, onto the slash, and the loop below then reads the
    // denominator.
    if (at < text.size() && text[at] == ' ') {  // a whole number and a fraction
        const std::size_t next = digitsAt(text, at + 1);
        if (next == 0) {
            return false;
        }
        at += 1 + next;
        if (at == text.size() || text[at] != '/') {
            return false;
        }
    }
    if (at == text.size()) {
        return false;
    }
    const char separator = text[at];
    if (separator != '/' && separator != '-' && separator != '.' && separator != ':') {
        return false;
    }
    std::size_t parts = 1;
    while (at < text.size() && text[at] == separator) {
        const std::size_t digits = digitsAt(text, at + 1);
        if (digits == 0 || digits > 4) {
            return false;
        }
        at += 1 + digits;
        ++parts;
    }
    // "1.5" is a number, which the spreadsheet shows as it is.
    return at == text.size() && parts <= 3 && !(separator == '.' && parts == 2);
}

bool isLogicalValue(std::string_view text) {
    for (const std::string_view word : {"true", "false"}) {
        // The sizes must agree first, since std::equal reads as many characters of the word as the
        // text has. Setting bit 0x20 lowers ASCII letters, so the words must be lower case.
        if (text.size() == word.size() &&
            std::equal(text.begin(), text.end(), word.begin(),
                       [](char a, char b) { return (a | 0x20) == b; })) {
            return true;
        }
    }
    return false;
}

constexpr std::array<RowField, 5> kTextFields{
    RowField::Question, RowField::Answer1, RowField::Answer2, RowField::Answer3, RowField::Answer4};

}  // namespace

// Reports just the first change found. The views returned are of string literals, so they outlive
// the text passed in.
std::optional<std::string_view> spreadsheetChange(std::string_view text, SpreadsheetFile file) {
    if (text.find('\r') != std::string_view::npos) {
        return "a carriage return, which becomes a line feed";
    }
    if (file == SpreadsheetFile::Xlsx) {
        return std::nullopt;  // text cells keep everything else
    }
    if (text.find('\0') != std::string_view::npos) {
        return "a NUL character, which is dropped";
    }
    bool changed = false;
    // Must come before the formula test, or "-5" would be called a formula for its leading sign.
    if (readsAsNumber(text, changed)) {
        if (changed) {
            return "read as a number (leading zeros, sign, exponent or more than 15 digits lost)";
        }
        return std::nullopt;  // shown again as it is
    }
    // Before the date test, so "-1/2" is reported as a formula.
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) {
        return "read as a formula";
    }
    if (readsAsDateOrTime(text)) {
        return "read as a date, fraction or time";
    }
    // A spreadsheet shows logical values in capitals, so "TRUE" comes back unchanged but "true"
    // does not.
    if (isLogicalValue(text) && text != "TRUE" && text != "FALSE") {
        return "read as a logical value";
    }
    return std::nullopt;
}

bool isSpreadsheetErrorValue(std::string_view text) {
    static constexpr std::string_view kErrors[] = {
        "#NULL!",    "#DIV/0!",       "#VALUE!", "#REF!",      "#NAME?",  "#NUM!",
        "#N/A",      "#GETTING_DATA", "#SPILL!", "#CALC!",     "#FIELD!", "#BLOCKED!",
        "#CONNECT!", "#UNKNOWN!",     "#BUSY!",  "#EXTERNAL!", "#FMT!",   "#N/A!"};
    // The whole text must match, case included, so a question that merely mentions #N/A is not
    // taken for an error.
    if (std::find(std::begin(kErrors), std::end(kErrors), text) != std::end(kErrors)) {
        return true;
    }
    // LibreOffice's "Err:509" and the like.
    return text.size() == 7 && text.starts_with("Err:") && digitsAt(text, 4) == 3;
}

void refuseSpreadsheetErrors(const RecordRow& row, std::vector<FieldProblem>& problems) {
    for (const RowField field : kTextFields) {
        if (isSpreadsheetErrorValue(row[field])) {
            problems.push_back(
                {field, "'" + row[field] +
                            "' is a spreadsheet's error value, left where a formula failed; "
                            "write the text that was meant"});
        }
    }
}

}  // namespace qbank
