#include "qbank/formats/spreadsheet_input.h"

#include <string>

#include "text_formats/ascii_text.h"

namespace qbank {
namespace {

using text_formats::asciiDigitsAt;
using text_formats::equalIgnoringAsciiCase;
using text_formats::isAsciiDigit;
using text_formats::lowerAscii;

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// The value of 1 to 4 digits.
int valueOf(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

char decimalMarkOf(SpreadsheetLocale locale) {
    return locale == SpreadsheetLocale::EnUs ? '.' : ',';
}

// The length of a thousands separator at `at`, 0 for none: a comma in en-US, a blank (or a
// no-break space) in pl-PL.
std::size_t groupSeparatorAt(std::string_view text, std::size_t at, SpreadsheetLocale locale) {
    const std::string_view rest = text.substr(at);
    if (locale == SpreadsheetLocale::EnUs) {
        return rest.starts_with(',') ? 1 : 0;
    }
    return rest.starts_with(' ') ? 1 : rest.starts_with(kNoBreakSpace) ? kNoBreakSpace.size() : 0;
}

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

bool isNumber(std::string_view text, SpreadsheetLocale locale) {
    return readTypedNumber(text, locale).has_value();
}

bool isUnsignedNumber(std::string_view text, SpreadsheetLocale locale) {
    const auto number = readTypedNumber(text, locale);
    return number && !number->plus && !number->minus;
}

// "jan", "january", "sept", with or without a point after an abbreviation: the English month.
bool isEnglishMonth(std::string_view word) {
    static constexpr std::string_view kMonths[] = {"january",   "february", "march",    "april",
                                                   "may",       "june",     "july",     "august",
                                                   "september", "october",  "november", "december"};
    if (word.ends_with('.')) {
        word.remove_suffix(1);
    }
    if (equalIgnoringAsciiCase(word, "sept")) {
        return true;
    }
    for (const std::string_view month : kMonths) {
        if (equalIgnoringAsciiCase(word, month) ||
            (word.size() == 3 && equalIgnoringAsciiCase(word, month.substr(0, 3)))) {
            return true;
        }
    }
    return false;
}

// Polish month names begin with a letter of ASCII, which is all that a capital changes.
bool isPolishMonth(std::string_view word, bool genitive) {
    static constexpr std::string_view kGenitive[] = {"stycznia",
                                                     "lutego",
                                                     "marca",
                                                     "kwietnia",
                                                     "maja",
                                                     "czerwca",
                                                     "lipca",
                                                     "sierpnia",
                                                     "wrze\xC5\x9Bnia",
                                                     "pa\xC5\xBA"
                                                     "dziernika",
                                                     "listopada",
                                                     "grudnia"};
    static constexpr std::string_view kNominative[] = {"stycze\xC5\x84",
                                                       "luty",
                                                       "marzec",
                                                       "kwiecie\xC5\x84",
                                                       "maj",
                                                       "czerwiec",
                                                       "lipiec",
                                                       "sierpie\xC5\x84",
                                                       "wrzesie\xC5\x84",
                                                       "pa\xC5\xBA"
                                                       "dziernik",
                                                       "listopad",
                                                       "grudzie\xC5\x84"};
    for (const std::string_view month : genitive ? kGenitive : kNominative) {
        if (!word.empty() && word.size() == month.size() && lowerAscii(word[0]) == month[0] &&
            word.substr(1) == month.substr(1)) {
            return true;
        }
    }
    return false;
}

bool isRomanMonth(std::string_view word) {
    static constexpr std::string_view kRoman[] = {"i",   "ii",   "iii", "iv", "v",  "vi",
                                                  "vii", "viii", "ix",  "x",  "xi", "xii"};
    for (const std::string_view month : kRoman) {
        if (equalIgnoringAsciiCase(word, month)) {
            return true;
        }
    }
    return false;
}

bool isDayOfMonth(std::string_view digits) {
    return !digits.empty() && digits.size() <= 2 && valueOf(digits) >= 1 && valueOf(digits) <= 31;
}

// "5.12", "31.12.26", "1.2.3": day, month and a year, as pl-PL reads a date.
bool readsAsDayPointMonth(std::string_view text) {
    std::string_view parts[3];
    std::size_t count = 0;
    std::size_t at = 0;
    while (count < 3) {
        const std::size_t digits = asciiDigitsAt(text, at);
        if (digits == 0 || digits > 4) {
            return false;
        }
        parts[count++] = text.substr(at, digits);
        at += digits;
        if (at == text.size()) {
            break;
        }
        if (text[at] != '.') {
            return false;
        }
        ++at;
    }
    if (at != text.size() || count < 2) {
        return false;
    }
    const int month = parts[1].size() <= 2 ? valueOf(parts[1]) : 0;
    return isDayOfMonth(parts[0]) && month >= 1 && month <= 12;
}

// Digits joined by `separator` ("1/2", "2026-12-13"): two or three parts of 1 to 4 digits.
bool readsAsDigitsJoinedBy(std::string_view text, char separator) {
    std::size_t at = asciiDigitsAt(text, 0);
    if (at == 0 || at > 4) {
        return false;
    }
    std::size_t parts = 1;
    while (at < text.size() && text[at] == separator) {
        const std::size_t digits = asciiDigitsAt(text, at + 1);
        if (digits == 0 || digits > 4) {
            return false;
        }
        at += 1 + digits;
        ++parts;
    }
    return at == text.size() && parts >= 2 && parts <= 3;
}

}  // namespace

std::string_view localeName(SpreadsheetLocale locale) {
    return locale == SpreadsheetLocale::EnUs ? "en-US" : "pl-PL";
}

std::optional<TypedNumber> readTypedNumber(std::string_view text, SpreadsheetLocale locale) {
    TypedNumber number;
    std::size_t at = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        number.plus = text[0] == '+';
        number.minus = text[0] == '-';
        ++at;
    }
    std::string digits;
    const std::size_t first = asciiDigitsAt(text, at);
    digits.append(text.substr(at, first));
    at += first;
    // Groups of three after one to three digits.
    if (first >= 1 && first <= 3) {
        for (std::size_t separator = groupSeparatorAt(text, at, locale);
             separator != 0 && asciiDigitsAt(text, at + separator) == 3 &&
             (at + separator + 3 == text.size() || !isAsciiDigit(text[at + separator + 3]));
             separator = groupSeparatorAt(text, at, locale)) {
            digits.append(text.substr(at + separator, 3));
            at += separator + 3;
            number.grouped = true;
        }
    }
    number.whole = digits.size();
    if (at < text.size() && text[at] == decimalMarkOf(locale)) {
        number.decimalMark = true;
        number.fraction = asciiDigitsAt(text, at + 1);
        digits.append(text.substr(at + 1, number.fraction));
        at += 1 + number.fraction;
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const std::size_t sign =
            at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? 1 : 0;
        const std::size_t exponent = asciiDigitsAt(text, at + 1 + sign);
        if (exponent == 0) {
            return std::nullopt;
        }
        number.exponent = true;
        at += 1 + sign + exponent;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    number.zero = firstNonZero == std::string::npos;
    number.significant = number.zero ? 0 : digits.size() - firstNonZero;
    number.leadingZero = number.whole > 1 && digits[0] == '0';
    number.lastDigitZero = digits.back() == '0';
    return number;
}

bool readsAsNumericDate(std::string_view text, SpreadsheetLocale locale) {
    if (readsAsDigitsJoinedBy(text, '-')) {
        return true;
    }
    return locale == SpreadsheetLocale::EnUs ? readsAsDigitsJoinedBy(text, '/')
                                             : readsAsDayPointMonth(text);
}

bool readsAsNamedDate(std::string_view text, SpreadsheetLocale locale) {
    if (locale == SpreadsheetLocale::EnUs) {
        // A month, then a day or a year, and a year after a comma: "Jan 5", "Mar-21",
        // "May 2026", "Jan 5, 2026", "Jan.5".
        std::size_t end = 0;
        while (end < text.size() && ((text[end] | 0x20) >= 'a' && (text[end] | 0x20) <= 'z')) {
            ++end;
        }
        std::string_view month = text.substr(0, end);
        if (end < text.size() && text[end] == '.') {
            month = text.substr(0, ++end);
        }
        if (!isEnglishMonth(month)) {
            return false;
        }
        std::size_t at = end;
        if (at < text.size() && (text[at] == ' ' || text[at] == '-')) {
            ++at;
        } else if (!month.ends_with('.')) {
            return false;
        }
        const std::size_t digits = asciiDigitsAt(text, at);
        if (!(digits == 4 || isDayOfMonth(text.substr(at, digits)))) {
            return false;
        }
        at += digits;
        if (digits <= 2 && text.substr(at).starts_with(", ")) {
            if (asciiDigitsAt(text, at + 2) != 4) {
                return false;
            }
            at += 6;
        }
        return at == text.size();
    }
    // "5 grudnia", "5.XII", "5 XII"; "grudzień 5" (a year).
    const std::size_t day = asciiDigitsAt(text, 0);
    if (isDayOfMonth(text.substr(0, day)) && day < text.size()) {
        const std::string_view rest = text.substr(day + 1);
        return (text[day] == ' ' && (isPolishMonth(rest, true) || isRomanMonth(rest))) ||
               (text[day] == '.' && isRomanMonth(rest));
    }
    const std::size_t blank = text.find(' ');
    return blank != std::string_view::npos && isPolishMonth(text.substr(0, blank), false) &&
           blank + 1 < text.size() && asciiDigitsAt(text, blank + 1) == text.size() - blank - 1 &&
           text.size() - blank - 1 <= 4;
}

bool readsAsTime(std::string_view text) {
    return readsAsDigitsJoinedBy(text, ':');
}

bool readsAsFraction(std::string_view text) {
    const std::size_t whole = asciiDigitsAt(text, 0);
    if (whole == 0 || whole > 4 || whole >= text.size() || text[whole] != ' ') {
        return false;
    }
    const std::string_view fraction = text.substr(whole + 1);
    const std::size_t slash = fraction.find('/');
    return slash != std::string_view::npos && asciiDigitsAt(fraction, 0) == slash &&
           readsAsDigitsJoinedBy(fraction, '/') && fraction.find('/', slash + 1) == fraction.npos;
}

bool readsAsMoney(std::string_view text, SpreadsheetLocale locale) {
    const std::string_view symbol = locale == SpreadsheetLocale::EnUs ? "$" : "z\xC5\x82";
    std::string_view rest = text;
    if (locale == SpreadsheetLocale::EnUs && rest.starts_with('-')) {
        rest.remove_prefix(1);  // "-$5"
    }
    if (rest.starts_with(symbol)) {
        return isNumber(trimmedBlanks(rest.substr(symbol.size())), locale);
    }
    if (text.ends_with(symbol)) {
        std::string_view number = text.substr(0, text.size() - symbol.size());
        if (number.ends_with(' ')) {
            number.remove_suffix(1);
        }
        return isNumber(number, locale);
    }
    return false;
}

bool readsAsPercentage(std::string_view text, SpreadsheetLocale locale) {
    if (!text.ends_with('%')) {
        return false;
    }
    std::string_view number = text.substr(0, text.size() - 1);
    while (number.ends_with(' ')) {
        number.remove_suffix(1);
    }
    return isNumber(number, locale);
}

bool readsAsNumberInParentheses(std::string_view text, SpreadsheetLocale locale) {
    if (text.size() < 3 || text.front() != '(' || text.back() != ')') {
        return false;
    }
    const std::string_view inner = trimmedBlanks(text.substr(1, text.size() - 2));
    return isUnsignedNumber(inner, locale) ||
           (locale == SpreadsheetLocale::EnUs && inner.starts_with('$') &&
            isUnsignedNumber(inner.substr(1), locale));
}

bool readsAsDetachedSign(std::string_view text, SpreadsheetLocale locale) {
    if ((text.starts_with("- ") || text.starts_with("+ "))) {
        return isUnsignedNumber(trimmedBlanks(text.substr(1)), locale);
    }
    return text.size() > 1 && text.back() == '-' &&
           isUnsignedNumber(trimmedBlanks(text.substr(0, text.size() - 1)), locale);
}

bool readsAsLogicalValue(std::string_view text, SpreadsheetLocale locale) {
    // Ł and ł are the only letters of these words beyond ASCII.
    std::string lowered;
    bool capitals = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with("\xC5\x81")) {
            lowered += "\xC5\x82";
            ++i;
            continue;
        }
        if (text.substr(i).starts_with("\xC5\x82")) {
            capitals = false;
        }
        capitals = capitals && !(text[i] >= 'a' && text[i] <= 'z');
        lowered += lowerAscii(text[i]);
    }
    const bool word = locale == SpreadsheetLocale::EnUs
                          ? lowered == "true" || lowered == "false"
                          : lowered == "prawda" || lowered == "fa\xC5\x82sz";
    return word && !capitals;
}

bool readsAsValue(std::string_view text, SpreadsheetLocale locale) {
    return isNumber(text, locale) || readsAsNumericDate(text, locale) ||
           readsAsNamedDate(text, locale) || readsAsTime(text) || readsAsFraction(text) ||
           readsAsMoney(text, locale) || readsAsPercentage(text, locale) ||
           readsAsNumberInParentheses(text, locale) || readsAsDetachedSign(text, locale);
}

}  // namespace qbank
