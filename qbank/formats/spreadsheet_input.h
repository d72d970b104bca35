#pragma once
// How a spreadsheet reads a text typed into a cell (or found in a CSV field it opens), in
// the locales our users work in: what it takes for a number, a date, a time, an amount of
// money, a percentage or a logical value. Each reader answers for one locale; the texts were
// checked against what LibreOffice Calc makes of them (tests/qbank/spreadsheet).

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace qbank {

enum class SpreadsheetLocale { EnUs, PlPl };
inline constexpr std::array<SpreadsheetLocale, 2> kSpreadsheetLocales{SpreadsheetLocale::EnUs,
                                                                      SpreadsheetLocale::PlPl};

// "en-US", "pl-PL".
std::string_view localeName(SpreadsheetLocale locale);

// A number as the locale writes one: a sign, digits that may be grouped by thousands
// ("1,000"; "1 000"), the decimal mark ("."; ","), an exponent.
struct TypedNumber {
    bool plus = false;
    bool minus = false;
    bool grouped = false;
    bool decimalMark = false;
    bool exponent = false;
    std::size_t whole = 0;     // digits before the decimal mark
    std::size_t fraction = 0;  // digits after it
    bool leadingZero = false;  // more than one whole digit, the first a 0 ("0012")
    bool zero = false;         // every digit 0
    bool lastDigitZero = false;
    std::size_t significant = 0;  // digits from the first that is not 0
};
std::optional<TypedNumber> readTypedNumber(std::string_view text, SpreadsheetLocale locale);

// "1/2", "12/31/2026" (en-US), "5.12", "31.12.26" (pl-PL), "2026-12-13", "1-2".
bool readsAsNumericDate(std::string_view text, SpreadsheetLocale locale);
// "Jan 5", "Mar-21", "May 2026" (en-US); "5 grudnia", "grudzień 5", "5.XII" (pl-PL).
bool readsAsNamedDate(std::string_view text, SpreadsheetLocale locale);
// "12:30", "12:30:15", "25:00".
bool readsAsTime(std::string_view text);
// "1 1/2": a whole number and a fraction.
bool readsAsFraction(std::string_view text);
// "$5", "5$", "-$5" (en-US); "5 zł", "zł 5", "2,50 zł" (pl-PL).
bool readsAsMoney(std::string_view text, SpreadsheetLocale locale);
// "50%", "5 %" and "12.5%" (en-US) or "12,5%" (pl-PL).
bool readsAsPercentage(std::string_view text, SpreadsheetLocale locale);
// "(12)", "( 1,000 )", "($5)": a negative number.
bool readsAsNumberInParentheses(std::string_view text, SpreadsheetLocale locale);
// "- 5", "5-", "5 -": a sign apart from the digits, or after them.
bool readsAsDetachedSign(std::string_view text, SpreadsheetLocale locale);
// "true", "False" (en-US); "prawda", "Fałsz" (pl-PL); not in capitals, which it keeps.
bool readsAsLogicalValue(std::string_view text, SpreadsheetLocale locale);

// Any of the above, a number included: what a blank around a text does not keep from
// being read as a value (the blank is dropped).
bool readsAsValue(std::string_view text, SpreadsheetLocale locale);

}  // namespace qbank
