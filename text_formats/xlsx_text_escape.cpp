/*
 * Carries text into XML character data and back. xmlText replaces markup characters with entities
 * and what XML cannot hold with _xHHHH_; unescapedText turns such escapes into characters again.
 * Both rely on isEscape for what counts as an escape, so a change there affects both directions.
 */
#include "text_formats/xlsx_text_escape.h"

#include <algorithm>
#include <cstdint>

#include "text_formats/ascii_text.h"
#include "text_formats/utf8_text.h"

namespace text_formats {
namespace {

bool isHexDigit(char c) {
    return hexDigitValue(c) >= 0;
}
// The length is tested first, which keeps the indexing in range; at must not exceed the text's
// size, or the subtraction wraps.
bool isEscape(std::string_view text, std::size_t at) {
    return text.size() - at >= 7 && text[at] == '_' && text[at + 1] == 'x' &&
           std::all_of(text.begin() + static_cast<long>(at) + 2,
                       text.begin() + static_cast<long>(at) + 6, isHexDigit) &&
           text[at + 6] == '_';
}

void appendEscape(std::string& out, std::uint32_t code) {
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out.push_back(kUpperHexDigits[(code >> shift) & 0xF]);
    }
    out.push_back('_');
}

}  // namespace

// Text as XML character data: markup escaped, and the characters XML 1.0 cannot hold (or
// would read as another: a CR becomes LF), as well as a literal "_xHHHH_", as _xHHHH_.
std::string xmlText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if ((c < 0x20 && c != '\t' && c != '\n') || isEscape(text, i)) {
            // Of a literal "_x0041_" just the first "_" is escaped, giving "_x005F_x0041_", which
            // reads back as the original seven characters.
            appendEscape(out, c);
        } else if (c == 0xEF && i + 2 < text.size() &&
                   static_cast<std::uint8_t>(text[i + 1]) == 0xBF &&
                   static_cast<std::uint8_t>(text[i + 2]) >= 0xBE) {
            // The characters are EF BF BE and EF BF BF, so the last byte adds 0 or 1.
            appendEscape(out, 0xFFFE + (static_cast<std::uint8_t>(text[i + 2]) - 0xBE));
            i += 2;  // U+FFFE and U+FFFF
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string unescapedText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isEscape(text, i)) {
            std::uint32_t code = 0;
            for (std::size_t k = i + 2; k < i + 6; ++k) {
                code = code * 16 + static_cast<std::uint32_t>(hexDigitValue(text[k]));
            }
            // A surrogate is no character by itself, so its escape stays as written.
            if (code < 0xD800 || code > 0xDFFF) {
                appendUtf8(out, static_cast<char32_t>(code));
                // Six here and one from the loop step over the seven characters.
                i += 6;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace text_formats
