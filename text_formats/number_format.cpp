/*
 * Sorts spreadsheet number formats into kinds and renders stored numbers to match. A format code,
 * looked up by id or given directly, is scanned by lookOfFormatCode into a NumberLook. Separately,
 * generalNumber parses the written number and works out its plain digits. shownNumber joins the
 * two, moving the decimal point for percentages and turning day counts into dates and clock times,
 * and describeNumberLook words the outcome. The functions share no state except errno, which is
 * cleared before the one conversion that reads it.
 */
#include "text_formats/number_format.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "text_formats/ascii_text.h"

namespace text_formats {
namespace {

// The floating-point conversions of <charconv> would add some 200 KB to each Windows program;
// printf's and strtod's, which the programs carry already, round correctly too.

// Whether `text` is a decimal number as a spreadsheet writes one: an optional minus, digits
// with an optional point, an optional exponent; no blanks, plus sign, hex or names.
bool isDecimalNumber(std::string_view text) {
    std::size_t at = text.starts_with('-') ? 1 : 0;
    std::size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        }
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "-" and
    // "." do not.
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        const std::size_t exponentStart = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        }
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
        if (at == exponentStart) {
            return false;
        }
    }
    return at == text.size();
}

// The fewest significant digits that read back as `value`, written as printf's %e
// (`scientific`) or %g writes them.
std::string shortestForm(double value, bool scientific) {
    char buffer[64] = {};
    // Seventeen significant digits are enough to identify a double, so the last round reads back
    // correctly even if no shorter one did.
    for (int significant = 1; significant <= 17; ++significant) {
        // The precision of %e counts only the digits after the point and that of %g counts all
        // significant digits, hence the one less.
        std::snprintf(buffer, sizeof buffer, scientific ? "%.*e" : "%.*g",
                      scientific ? significant - 1 : significant, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
}

// Signs and codes of money as format codes carry them, quoted or not.
bool startsWithCurrency(std::string_view text) {
    static constexpr std::array<std::string_view, 9> kSigns{
        "$", "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5", "z\xC5\x82", "PLN", "EUR", "USD", "GBP"};
    for (const std::string_view sign : kSigns) {
        if (text.starts_with(sign)) {
            return true;
        }
    }
    return false;
}

// Tries each position, because a quoted literal may put a blank or other text before the sign.
bool holdsCurrency(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (startsWithCurrency(text.substr(i))) {
            return true;
        }
    }
    return false;
}

// "[h]", "[mm]", "[ss]": elapsed time.
bool isElapsedTime(std::string_view inner) {
    if (inner.empty()) {
        return false;
    }
    // The letters must all be the same, so "[hh]" counts as elapsed time while "[Red]" fails at
    // its second letter.
    const char first = lowerAscii(inner[0]);
    for (const char c : inner) {
        if (lowerAscii(c) != first) {
            return false;
        }
    }
    return first == 'h' || first == 'm' || first == 's';
}

// Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
std::string civilDate(long long days) {
    // Moves day 0 to 0000-03-01. With years that begin in March, the leap day is the last day of
    // its year and needs no special case below.
    days += 719468;
    // Division in C++ rounds towards zero; the adjustment makes it round down, so day -1 falls in
    // era -1 and dayOfEra stays within 0 to 146096.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // Takes out the leap days passed so far before dividing by 365, which gives a year from 0 to
    // 399 within the era.
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and five of them in a row take 153 days. Day 306 gives (1530 +
    // 2) / 153 = 10, which is January, and 306 - 306 + 1 makes it the 1st.
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const long long month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February belong to the March-based year before, so they need one more.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    const auto two = [](long long value) {
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    return std::to_string(year) + "-" + two(month) + "-" + two(day);
}

std::string dateOfSerial(long long serial, bool from1904) {
    if (from1904) {
        return civilDate(serial - 24107);  // 1904-01-01 is day 0
    }
    if (serial == 60) {
        return "1900-02-29";  // a day that never was, kept for Lotus 1-2-3
    }
    // The extra day at 60 shifts everything after it by one: serial 1 becomes -25567, which is
    // 1900-01-01, and serial 61 becomes -25508, which is 1900-03-01.
    return civilDate(serial - (serial < 60 ? 25568 : 25569));
}

// Hours are not wrapped at 24, so 90000 seconds give "25:00". Seconds appear only when they are
// not zero. The argument must not be negative.
std::string clockOfSeconds(long long seconds) {
    const auto two = [](long long value) {
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    std::string clock = two(seconds / 3600) + ":" + two(seconds / 60 % 60);
    return seconds % 60 == 0 ? clock : clock + ":" + two(seconds % 60);
}

// Plain decimal digits moved two places to the left of the point: "0.125" is "12.5".
std::string timesHundred(std::string_view digits) {
    // Works on the text and not on the double, where 0.07 * 100 would give 7.000000000000001.
    const bool negative = digits.starts_with('-');
    std::string_view rest = digits.substr(negative ? 1 : 0);
    const std::size_t point = std::min(rest.find('.'), rest.size());
    std::string whole(rest.substr(0, point));
    std::string fraction(point < rest.size() ? rest.substr(point + 1) : std::string_view());
    // Pads to two digits so that there is always something to move: "5" gets the fraction "00" and
    // becomes "500".
    fraction.resize(std::max<std::size_t>(fraction.size(), 2), '0');
    whole += fraction.substr(0, 2);
    fraction.erase(0, 2);
    // Strips leading zeros but keeps the last digit. For "0.005" the whole part is "000", no other
    // digit is found, and two zeros go, leaving "0" and the result "0.5".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

}  // namespace

NumberFormat builtInNumberFormat(std::size_t id) {
    // The ids whose codes every spreadsheet shares (ECMA-376 part 1, 18.8.30); those of a
    // locale's dates (27 to 36, 50 to 58) have no fixed code.
    static constexpr std::array<std::pair<std::size_t, std::string_view>, 36> kCodes{{
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {5, "$#,##0_);($#,##0)"},
        {6, "$#,##0_);[Red]($#,##0)"},
        {7, "$#,##0.00_);($#,##0.00)"},
        {8, "$#,##0.00_);[Red]($#,##0.00)"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/??"},
        {14, "mm-dd-yy"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "m/d/yy h:mm"},
        {37, "#,##0 ;(#,##0)"},
        {38, "#,##0 ;[Red](#,##0)"},
        {39, "#,##0.00;(#,##0.00)"},
        {40, "#,##0.00;[Red](#,##0.00)"},
        {41, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
        {42, "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
        {43, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
        {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mmss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
    }};
    for (const auto& [known, code] : kCodes) {
        if (known == id) {
            return {lookOfFormatCode(code), std::string(code)};
        }
    }
    // Without a code to scan, the look comes from the id alone, and the code field carries a
    // description instead: id 27 gives Date with "built-in format 27".
    const bool localDate = (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
    return {localDate ? NumberLook::Date : NumberLook::Styled,
            "built-in format " + std::to_string(id)};
}

// Scans the code piece by piece and gathers flags over all its sections, then picks one look. A
// branch that takes a longer piece leaves i on the last character of that piece, and the loop's
// own step passes it. A new branch must keep to this, or letters inside literals will be read as
// date codes.
NumberLook lookOfFormatCode(std::string_view code) {
    if (code == "@") {
        return NumberLook::Plain;
    }
    bool date = false, time = false, month = false, percent = false, currency = false;
    // Anything but "General", a locale or a colour: "[$-415]General" and "[Red]General" show
    // the General digits.
    bool other = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const std::string_view rest = code.substr(i);
        const char c = lowerAscii(code[i]);
        other = other || (c != '[' && c != ';' && !startsWithIgnoringAsciiCase(rest, "general"));
        if (c == '"') {
            // An unclosed quote runs to the end of the code; the same holds for an unclosed
            // bracket below.
            const std::size_t end = std::min(code.find('"', i + 1), code.size());
            currency = currency || holdsCurrency(code.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            // An escaped character, a blank as wide as one, a fill: literal, not a code.
            currency = currency || (c == '\\' && startsWithCurrency(code.substr(i + 1)));
            // Skips the character that follows, so the d in "\d" is not taken for a day.
            ++i;
        } else if (c == '[') {
            const std::size_t end = std::min(code.find(']', i + 1), code.size());
            const std::string_view inner = code.substr(i + 1, end - i - 1);
            if (startsWithIgnoringAsciiCase(inner, "$-f800")) {
                date = true;  // the system's long date
            } else if (startsWithIgnoringAsciiCase(inner, "$-f400")) {
                time = true;  // the system's time
            } else if (inner.starts_with('$')) {
                // [$zł-415] is money; [$-415] only a locale
                currency = currency || inner.find('-') != 1;
                // A bracket did not set this flag above, so a currency bracket must do it here;
                // otherwise "[$EUR]General" would come out as Plain.
                other = other || inner.find('-') != 1;
            } else {
                time = time || isElapsedTime(inner);
            }
            i = end;
        } else if (startsWithIgnoringAsciiCase(rest, "general")) {
            // Six here and one from the loop pass the seven letters of "general".
            i += 6;
        } else if (startsWithIgnoringAsciiCase(rest, "am/pm") ||
                   startsWithIgnoringAsciiCase(rest, "a/p")) {
            time = true;
            // The second character tells "a/p" (three long) from "am/pm" (five long). Stepping
            // over the marker keeps its m from being read as a month.
            i += rest[1] == '/' ? 2 : 4;
        } else if (c == 'e' && rest.size() > 1 && (rest[1] == '+' || rest[1] == '-')) {
            ++i;  // scientific notation
        } else if (c == '%') {
            percent = true;
        } else if (c == 'y' || c == 'd') {
            date = true;
        } else if (c == 'h' || c == 's') {
            time = true;
        } else if (c == 'm') {
            month = true;  // minutes beside hours or seconds, a month otherwise
        } else {
            currency = currency || startsWithCurrency(rest);
        }
    }
    // Date and time are tested too because brackets leave "other" unset: "[h]" alone is a time,
    // not Plain. An empty code ends here as Plain.
    if (!other && !date && !time) {
        return NumberLook::Plain;
    }
    // Decided only after the whole scan, since the hours or seconds may come after the m: "mm:ss"
    // is a time, "mmm-yy" a date.
    date = date || (month && !time);
    if (date || time) {
        return date && time ? NumberLook::DateAndTime : date ? NumberLook::Date : NumberLook::Time;
    }
    // A percent sign wins over a currency sign, and a date or time has already won over both.
    return percent ? NumberLook::Percentage : currency ? NumberLook::Currency : NumberLook::Styled;
}

GeneralNumber generalNumber(std::string_view written) {
    GeneralNumber number;
    if (!isDecimalNumber(written)) {
        return number;
    }
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise be mistaken for a new one.
    errno = 0;
    // The copy supplies the terminating zero that strtod needs and a view does not promise.
    number.value = std::strtod(std::string(written).c_str(), nullptr);
    // Beyond the doubles, either way: too large, or so small that it reads as 0.
    if (!std::isfinite(number.value) || (errno == ERANGE && number.value == 0)) {
        // The value may be infinite here, so isNumber has to be checked before it is used. A tiny
        // number that is still not zero passes on, even with ERANGE set.
        return number;
    }
    number.isNumber = true;
    if (number.value == 0) {
        number.known = true;
        number.digits = "0";  // and not "-0"
        return number;
    }
    // The shortest digits that read back as this number, and their exponent.
    const std::string shortest = shortestForm(number.value, true);
    // This view points into shortest, which must outlive it.
    const std::string_view scientific(shortest);
    const std::size_t exponentAt = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, exponentAt)) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(exponentAt + 1);
    // from_chars does not accept a plus sign, so it is stepped over; a minus is read as part of
    // the exponent.
    std::from_chars(exponentText.data() + (exponentText.starts_with('+') ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // 4.294967295E9 has 10 digits and exponent 9, so it is known; 0.30000000000000004 has 17
    // digits and 1E15 has exponent 15, so neither is.
    number.known = digits.size() <= 15 && exponent <= 14 && exponent >= -15;
    if (!number.known) {
        number.digits = shortestForm(number.value, false);
        return number;
    }
    std::string plain;
    if (exponent < 0) {
        // 0.00125 arrives as digits "125" with exponent -3, so two zeros go between the point and
        // the digits.
        plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        // Fills up to the units place: 1200 arrives as "12" with exponent 3 and is padded to four
        // digits. For 12.5, "125" with exponent 1 is split after two digits.
        digits.resize(std::max(digits.size(), whole), '0');
        plain = digits.substr(0, whole);
        if (digits.size() > whole) {
            plain += "." + digits.substr(whole);
        }
    }
    number.digits = (number.value < 0 ? "-" : "") + plain;
    return number;
}

std::string shownNumber(const GeneralNumber& number, NumberLook look, bool from1904) {
    const bool dated =
        look == NumberLook::Date || look == NumberLook::Time || look == NumberLook::DateAndTime;
    if (!number.isNumber || !number.known) {
        // For text that is not a number the digits are empty; for an unknown number they are the
        // shortest form.
        return number.digits;
    }
    if (look == NumberLook::Percentage) {
        return timesHundred(number.digits) + "%";
    }
    // Date looks fall back to the General digits outside this range, which also keeps the
    // conversion to seconds far from overflow.
    if (!dated || number.value < 0 || number.value >= 2958466) {  // after 9999-12-31
        return number.digits;
    }
    // Rounds to whole seconds before splitting off the days, so that a carry reaches the date:
    // 1.999999 becomes 172800 seconds, which is day 2 at 00:00 and not day 1 at 24:00.
    auto seconds = static_cast<long long>(std::llround(number.value * 86400));
    const long long days = seconds / 86400;
    seconds %= 86400;
    if (look == NumberLook::Time) {
        // Puts days and seconds together again, so 1.5 shows as "36:00".
        return clockOfSeconds(days * 86400 + seconds);  // elapsed time may pass a day
    }
    const std::string date = dateOfSerial(days, from1904);
    return look == NumberLook::Date ? date : date + " " + clockOfSeconds(seconds);
}

std::string describeNumberLook(const NumberFormat& format, std::string_view shown) {
    const std::string value = "(" + std::string(shown) + ")";
    switch (format.look) {
        case NumberLook::Date:
            return "a date " + value;
        case NumberLook::Time:
            return "a time " + value;
        case NumberLook::DateAndTime:
            return "a date and time " + value;
        case NumberLook::Percentage:
            return "a percentage " + value;
        case NumberLook::Currency:
            // Names the format code and leaves out the shown digits, which do not have this format
            // applied.
            return "an amount of money in the format \"" + format.code + "\"";
        case NumberLook::Styled:
            return "a number in the format \"" + format.code + "\"";
        default:
            return "a number " + value;
    }
}

}  // namespace text_formats
