/*
 * Builds single JSON tokens as text. The string writer walks the input from the front:
 * validSequenceLength measures the next character, the loop copies, escapes or replaces it, and
 * the view shrinks by what was consumed until it is empty. Validation comes before escaping, so
 * the escape branches see only complete characters. Nothing is kept between calls.
 */
#include "text_formats/json_text.h"

#include "text_formats/ascii_text.h"

namespace text_formats {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when there is none
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t validSequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unconditionally, so the text must not be empty; the loop in jsonString
    // guarantees that.
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first, because byte(1) may lie past the end of a cut sequence.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string jsonString(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out.push_back('"');
    while (!utf8.empty()) {
        const auto c = static_cast<unsigned char>(utf8.front());
        const std::size_t length = validSequenceLength(utf8);
        if (length == 0) {
            out.append(kReplacement);
            // Drops one byte and not the supposed sequence, so a valid character after a broken
            // one survives: E2 82 41 gives two replacements and then "A".
            utf8.remove_prefix(1);
            continue;
        }
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\r') {
            out.append("\\r");
        } else if (c == '\t') {
            out.append("\\t");
        } else if (c < 0x20 || c == 0x7F) {
            out.append("\\u00");
            out.push_back(kLowerHexDigits[c >> 4]);
            out.push_back(kLowerHexDigits[c & 0xF]);
        } else {
            // Copies the whole sequence at once; its later bytes are 0x80 or more and never need
            // escaping.
            out.append(utf8.substr(0, length));
        }
        utf8.remove_prefix(length);
    }
    out.push_back('"');
    return out;
}

std::string jsonNumber(std::optional<std::uint64_t> value) {
    return value ? std::to_string(*value) : std::string("null");
}

}  // namespace text_formats
