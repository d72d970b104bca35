/*
 * Works out which change a spreadsheet would make to a text, locale by locale. spreadsheetChanges
 * walks kChangeRules from the top once per locale, stops at the first row that takes the text, and
 * merges locales that stop at the same row. A row's index is therefore the kind's number, and
 * spreadsheetChangeKinds gives the words in the same order. A second table, kLookAlikeRules, spots
 * texts that may already be the result of such a change; its indices are a separate numbering and
 * must not be mixed with the first.
 */
#include "qbank/formats/spreadsheet_text.h"

#include <algorithm>
#include <array>
#include <string>

#include "text_formats/ascii_text.h"

namespace qbank {
namespace {

using L = SpreadsheetLocale;
using text_formats::asciiDigitsAt;
using text_formats::isAsciiDigit;

// A number whose digits, sign or marks the spreadsheet writes otherwise than the text.
template <bool (*changed)(const TypedNumber&)>
bool numberThat(std::string_view text, L locale) {
    // The predicate is a template argument, so each numberThat<...> is a plain function that fits
    // ChangeRule::takes. A text that is no number in this locale is not taken.
    const std::optional<TypedNumber> number = readTypedNumber(text, locale);
    return number && changed(*number);
}

bool hasLeadingZero(const TypedNumber& number) {
    return number.leadingZero;
}
bool hasMoreThan15Digits(const TypedNumber& number) {
    // Zeros in front do not count: "0000000000000001" has 16 digits but one significant, so it is
    // not taken here.
    return number.significant > 15;
}
bool hasSignDropped(const TypedNumber& number) {
    // A plus is lost on any number, a minus only on zero: "+48" and "-0" are taken, "-5" is not.
    return number.plus || (number.minus && number.zero);
}
bool hasExponent(const TypedNumber& number) {
    return number.exponent;
}
// "1.50", "12.", ".5": shown as 1.5, 12, 0.5.
bool hasDecimalMarkChanged(const TypedNumber& number) {
    // The mark has to be there, or a plain "12" would be taken for its fraction of 0 digits. "1.5"
    // passes all three tests and is left alone.
    return number.decimalMark &&
           (number.whole == 0 || number.fraction == 0 || number.lastDigitZero);
}
bool isGrouped(const TypedNumber& number) {
    return number.grouped;
}

bool hasBlanksAroundValue(std::string_view text, L locale) {
    if (!text.starts_with(' ') && !text.ends_with(' ')) {
        return false;
    }
    // A text of blanks alone finds nothing here and is not taken. In " 12 " the first other
    // character is at 1 and the last at 2, so 2 + 1 - 1 = 2 characters, "12", are read as a value.
    const std::size_t first = text.find_first_not_of(' ');
    return first != std::string_view::npos &&
           readsAsValue(text.substr(first, text.find_last_not_of(' ') + 1 - first), locale);
}

// "=2+2"; "+", "-" or "@" and no number after them in any locale (Excel takes those for
// formulas too).
bool readsAsFormula(std::string_view text, L) {
    // The tests below look at text[0], which an empty text does not have.
    if (text.empty()) {
        return false;
    }
    // The answer must be the same in every locale, as the row's byLocale is false. So "-1,5", a
    // number in pl-PL, is not called a formula in en-US either, while "-abc" is one in both.
    return text[0] == '=' || text[0] == '@' ||
           ((text[0] == '+' || text[0] == '-') &&
            std::none_of(kSpreadsheetLocales.begin(), kSpreadsheetLocales.end(),
                         [text](L locale) { return readTypedNumber(text, locale).has_value(); }));
}

// One row per kind of change: what it is, whether it is for CSV only (a text cell of an
// .xlsx file keeps all but a carriage return), and which texts it takes in a locale. The
// first row that takes a text in a locale is what happens to it there.
struct ChangeRule {
    SpreadsheetChangeKind kind;
    bool csvOnly;
    bool (*takes)(std::string_view text, L locale);
};

// The order decides what is reported: "0012.50" also ends in a 0, but is told as a number with
// leading zeros because that row comes first. Moving a row renumbers the kinds. The array's size
// must match the rows: a size too large would leave entries whose `takes` is null, and
// spreadsheetChanges would call them.
const std::array<ChangeRule, 19> kChangeRules{{
    {{"holding a carriage return, which becomes a line feed", false},
     false,
     [](std::string_view text, L) { return text.find('\r') != std::string_view::npos; }},
    {{"written as a spreadsheet's error value, which import refuses", false},
     false,
     [](std::string_view text, L) { return isSpreadsheetErrorValue(text); }},
    {{"holding a NUL character, which is dropped", false},
     true,
     [](std::string_view text, L) { return text.find('\0') != std::string_view::npos; }},
    {{"read as a number without its leading zeros", true}, true, numberThat<hasLeadingZero>},
    {{"read as a number and cut to 15 digits", true}, true, numberThat<hasMoreThan15Digits>},
    {{"whose sign is dropped or moved (+48, -0, 5-)", true},
     true,
     [](std::string_view text, L locale) {
         return numberThat<hasSignDropped>(text, locale) || readsAsDetachedSign(text, locale);
     }},
    {{"read as a number with an exponent", true}, true, numberThat<hasExponent>},
    {{"read as a number and written otherwise (1.50 as 1.5, .5 as 0.5)", true},
     true,
     numberThat<hasDecimalMarkChanged>},
    {{"read as a number without its thousands separators", true}, true, numberThat<isGrouped>},
    {{"read as an amount of money", true}, true, readsAsMoney},
    {{"read as a percentage", true}, true, readsAsPercentage},
    {{"read as a negative number without its parentheses", true}, true, readsAsNumberInParentheses},
    {{"read as a date", true}, true, readsAsNumericDate},
    {{"read as a date by the month's name", true}, true, readsAsNamedDate},
    {{"read as a time", true}, true, [](std::string_view text, L) { return readsAsTime(text); }},
    {{"read as a fraction", true},
     true,
     [](std::string_view text, L) { return readsAsFraction(text); }},
    {{"read as a logical value and written in capitals", true}, true, readsAsLogicalValue},
    {{"read as a value without the blanks around it", true}, true, hasBlanksAroundValue},
    {{"read as a formula", false}, true, readsAsFormula},
}};

// A day's number as spreadsheets count them (from 1899-12-30) for a date from 1970 to 2099.
bool mayBeDayNumber(std::string_view text) {
    // Exactly five digits, which also means std::stoi below cannot throw, neither for a text
    // without digits nor for a number too large for an int.
    if (text.size() != 5 || asciiDigitsAt(text, 0) != 5) {
        return false;
    }
    const int day = std::stoi(std::string(text));
    // 25569 is 1970-01-01 and 73050 is 2099-12-31, both included; "10000" and "90210" fall
    // outside.
    return day >= 25569 && day <= 73050;
}

// "1.23456789012346E+16", "1,23456789012346E+016": more than 15 digits, as a spreadsheet
// writes them back.
bool mayBeCutNumber(std::string_view text) {
    // The length is tested first so that text[1] exists. One digit must stand before the mark, as
    // in the usual exponent form.
    if (text.size() < 4 || !isAsciiDigit(text[0]) || (text[1] != '.' && text[1] != ',')) {
        return false;
    }
    const std::size_t digits = asciiDigitsAt(text, 2);
    std::size_t at = 2 + digits;
    // The test of at + 2 against the size keeps text[at] and text[at + 1] inside the text. Fewer
    // than ten digits after the mark, as in "1.5E+10", are not taken.
    if (digits < 10 || at + 2 > text.size() || text[at] != 'E' ||
        (text[at + 1] != '+' && text[at + 1] != '-')) {
        return false;
    }
    at += 2;
    // At least two exponent digits, and nothing after them. In "1.23456789012346E+16" the 14
    // digits put the E at 16, the exponent starts at 18, and its two digits end at 20, the text's
    // size.
    return asciiDigitsAt(text, at) >= 2 && at + asciiDigitsAt(text, at) == text.size();
}

struct LookAlikeRule {
    std::string_view what;
    bool (*takes)(std::string_view text);
};

// No text fits both rows: one wants five digits, the other a decimal mark in second place.
constexpr std::array<LookAlikeRule, 2> kLookAlikeRules{{
    {"that may be a date, saved by a spreadsheet as its day number (46024 is 2026-01-02)",
     mayBeDayNumber},
    {"that may be a number of more than 15 digits, cut by a spreadsheet "
     "(1.23456789012346E+16)",
     mayBeCutNumber},
}};

}  // namespace

std::span<const SpreadsheetChangeKind> spreadsheetChangeKinds() {
    // Static, because the span returned points into it and must outlive the call. The kinds are
    // copied out of the rules since a span needs them side by side.
    static const std::array<SpreadsheetChangeKind, kChangeRules.size()> kinds = [] {
        std::array<SpreadsheetChangeKind, kChangeRules.size()> all{};
        std::transform(kChangeRules.begin(), kChangeRules.end(), all.begin(),
                       [](const ChangeRule& rule) { return rule.kind; });
        return all;
    }();
    return kinds;
}

std::string localeSetName(LocaleSet locales) {
    std::string name;
    for (const SpreadsheetLocale locale : kSpreadsheetLocales) {
        // en-US is bit 1 and pl-PL bit 2, so 3 names both and 0 gives an empty string.
        if ((locales & localeBit(locale)) != 0) {
            name += (name.empty() ? "" : " and ") + std::string(localeName(locale));
        }
    }
    return name;
}

std::vector<SpreadsheetChange> spreadsheetChanges(std::string_view text, SpreadsheetFile file) {
    std::vector<SpreadsheetChange> changes;
    for (const SpreadsheetLocale locale : kSpreadsheetLocales) {
        for (std::size_t kind = 0; kind < kChangeRules.size(); ++kind) {
            const ChangeRule& rule = kChangeRules[kind];
            // For an .xlsx file only the rows that are not csvOnly are tried, the carriage return
            // and the error value. "0012" thus changes in a CSV file and is kept in an .xlsx one.
            if ((rule.csvOnly && file != SpreadsheetFile::Csv) || !rule.takes(text, locale)) {
                continue;
            }
            // For "0012" both locales stop at row 3: the second finds the first's entry and adds
            // its bit, which leaves one entry with locales 1 | 2 = 3.
            const auto same = std::find_if(changes.begin(), changes.end(),
                                           [kind](const auto& c) { return c.kind == kind; });
            if (same != changes.end()) {
                same->locales |= localeBit(locale);
            } else {
                changes.push_back({kind, localeBit(locale)});
            }
            // Later rows may take the text too, but a locale reports one kind only.
            break;
        }
    }
    // The second locale may have stopped at an earlier row than the first. No kind occurs twice,
    // so the sort has no ties to settle.
    std::sort(changes.begin(), changes.end(),
              [](const auto& a, const auto& b) { return a.kind < b.kind; });
    return changes;
}

std::optional<std::size_t> spreadsheetLookAlike(std::string_view text) {
    for (std::size_t kind = 0; kind < kLookAlikeRules.size(); ++kind) {
        if (kLookAlikeRules[kind].takes(text)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string_view spreadsheetLookAlikeWhat(std::size_t kind) {
    // Throws std::out_of_range for a number beyond the table; `kind` must come from
    // spreadsheetLookAlike.
    return kLookAlikeRules.at(kind).what;
}

bool isSpreadsheetErrorValue(std::string_view text) {
    static constexpr std::string_view kErrors[] = {
        "#NULL!",    "#DIV/0!",       "#VALUE!", "#REF!",      "#NAME?",  "#NUM!",
        "#N/A",      "#GETTING_DATA", "#SPILL!", "#CALC!",     "#FIELD!", "#BLOCKED!",
        "#CONNECT!", "#UNKNOWN!",     "#BUSY!",  "#EXTERNAL!", "#FMT!",   "#N/A!"};
    // The whole text has to match, capitals included: "#n/a" or "see #N/A" is not an error value.
    if (std::find(std::begin(kErrors), std::end(kErrors), text) != std::end(kErrors)) {
        return true;
    }
    // LibreOffice's "Err:509" and the like.
    return text.size() == 7 && text.starts_with("Err:") && asciiDigitsAt(text, 4) == 3;
}

// Appends to `problems` without clearing it, so problems found earlier stay.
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
