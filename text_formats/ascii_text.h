#pragma once
// Letters compared and digits written the way file formats and spreadsheets do: ASCII only,
// whatever the locale (sheet and header names, format codes, file name endings, hexadecimal).

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace text_formats {

constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

constexpr bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           equalIgnoringAsciiCase(text.substr(0, start.size()), start);
}

constexpr bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           equalIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// How many decimal digits stand from `at` on.
constexpr std::size_t asciiDigitsAt(std::string_view text, std::size_t at) {
    std::size_t count = 0;
    while (at + count < text.size() && isAsciiDigit(text[at + count])) {
        ++count;
    }
    return count;
}

inline constexpr std::string_view kLowerHexDigits = "0123456789abcdef";
inline constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";

// The value of a hexadecimal digit in either case; -1 for any other character.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = lowerAscii(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace text_formats
