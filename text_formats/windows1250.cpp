/*
 * Converts between Windows-1250 and UTF-8 through one table for the upper 128 bytes. Decoding
 * indexes the table directly, and encoding searches the same table backwards, so the two
 * directions cannot drift apart. Whole texts are built from these single-character steps together
 * with the UTF-8 helpers. Decoding always gives a result, while encoding stops at the first
 * character it cannot carry over and reports which one it was.
 */
#include "text_formats/windows1250.h"

#include <array>

#include "text_formats/utf8_text.h"

namespace text_formats {
namespace {

// The characters of bytes 0x80 to 0xFF; bytes below 0x80 are ASCII. The undefined bytes
// hold the C1 control of their own value.
constexpr std::array<char16_t, 128> kUpperHalf{
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// These are the bytes whose table entry is only a placeholder control, so this list and kUpperHalf
// must be changed together.
bool isUndefinedByte(std::uint8_t byte) {
    return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

}  // namespace

char32_t windows1250Character(std::uint8_t byte) {
    return byte < 0x80 ? static_cast<char32_t>(byte) : kUpperHalf[byte - 0x80];
}

std::optional<std::uint8_t> windows1250Byte(char32_t character) {
    if (character < 0x80) {
        return static_cast<std::uint8_t>(character);
    }
    // The index of the match is the distance from 0x80: U+0142 stands at index 0x33 and gives byte
    // 0xB3. Characters beyond U+FFFF match no entry, as the table holds 16-bit values.
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == character) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string utf8FromWindows1250(std::string_view bytes) {
    std::string text;
    // Two bytes per character is an estimate; the euro sign, for one, takes three, and the string
    // then grows if needed.
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Undefined bytes become U+FFFD, so which byte stood there is lost;
        // utf8FromWindows1250Exactly keeps it.
        appendUtf8(text, isUndefinedByte(byte) ? U'\uFFFD' : windows1250Character(byte));
    }
    return text;
}

std::string utf8FromWindows1250Exactly(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // An undefined byte becomes the control of its own value, which windows1250Byte maps back,
        // so 0x81 survives a round trip.
        appendUtf8(text, windows1250Character(static_cast<std::uint8_t>(c)));
    }
    return text;
}

Windows1250Encoding windows1250FromUtf8(std::string_view utf8) {
    Windows1250Encoding result;
    result.bytes.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        // Counted before decoding, so on failure the number is that of the offending character,
        // from 1. The bytes encoded before it stay in the result.
        ++result.characterNumber;
        const std::optional<char32_t> character = nextUtf8Character(utf8, position);
        if (!character) {
            result.failure = Windows1250Encoding::Failure::InvalidUtf8;
            return result;
        }
        const std::optional<std::uint8_t> byte = windows1250Byte(*character);
        if (!byte) {
            result.failure = Windows1250Encoding::Failure::Unmapped;
            result.character = *character;
            return result;
        }
        result.bytes.push_back(static_cast<char>(*byte));
    }
    // Zero marks success, as no character is at fault; an empty text ends here too.
    result.characterNumber = 0;
    return result;
}

}  // namespace text_formats
