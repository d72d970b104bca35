#pragma once
// Question and answer texts are stored as single-byte Windows-1250 characters (Polish). One
// portable table turns them into Unicode and back, so every platform converts alike.
//
// The table is a bijection between the 256 bytes and 256 characters: the five bytes that
// Windows-1250 leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) stand for the C1 controls of
// the same value (U+0081, ...), as web browsers decode them. Export and import rely on that:
// any byte of a text comes back as the same byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text_formats {

// The character a byte stands for.
char32_t windows1250Character(std::uint8_t byte);
// The byte of a character; nothing for a character that Windows-1250 lacks.
std::optional<std::uint8_t> windows1250Byte(char32_t character);

// For people: every byte becomes one character, and the five undefined bytes become U+FFFD.
std::string utf8FromWindows1250(std::string_view bytes);

// Without loss: every byte becomes its character of the table, the undefined ones included.
std::string utf8FromWindows1250Exactly(std::string_view bytes);

struct Windows1250Encoding {
    enum class Failure { None, InvalidUtf8, Unmapped };
    std::string bytes;  // the encoded text, when there is no failure
    Failure failure = Failure::None;
    std::size_t characterNumber = 0;  // the failing character, counted from 1
    char32_t character = 0;           // the unmapped character
};

// UTF-8 to Windows-1250 bytes, stopping at the first character that is not valid UTF-8 or
// that the table lacks. The exact inverse of utf8FromWindows1250Exactly.
Windows1250Encoding windows1250FromUtf8(std::string_view utf8);

}  // namespace text_formats
