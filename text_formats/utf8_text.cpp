/*
 * Decodes and encodes single UTF-8 characters. The decoder picks length, allowed second byte and
 * first value bits from the lead byte, checks the remaining bytes while folding them in, and moves
 * the caller's position only on success. That lets a caller loop over a text and find the failing
 * byte when it stops. The encoder is the reverse step but does not check its argument.
 */
#include "text_formats/utf8_text.h"

#include <cstdint>

namespace text_formats {

std::optional<char32_t> nextUtf8Character(std::string_view text, std::size_t& position) {
    if (position >= text.size()) {
        return std::nullopt;
    }
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[position + i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        ++position;
        return static_cast<char32_t>(lead);
    }
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;  // allowed range of the second byte
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
        value = lead & 0x07;
    } else {
        // Continuation bytes, C0 and C1 (which could only begin overlong forms) and F5 upwards end
        // here.
        return std::nullopt;
    }
    // The subtraction cannot wrap, since position was found to be below the size.
    if (text.size() - position < length || byte(1) < low || byte(1) > high) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return std::nullopt;
        }
        // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    position += length;
    return value;
}

// Picks one to four bytes by the size of the value. A surrogate would be written as three bytes
// that nextUtf8Character refuses, so callers must rule it out first.
void appendUtf8(std::string& out, char32_t character) {
    const auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (character < 0x80) {
        put(character);
    } else if (character < 0x800) {
        put(0xC0 | (character >> 6));
        put(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        put(0xE0 | (character >> 12));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    } else {
        put(0xF0 | (character >> 18));
        put(0x80 | ((character >> 12) & 0x3F));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    }
}

}  // namespace text_formats
