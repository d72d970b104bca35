/*
 * Copies UTF-8 text byte by byte and puts a four-character ASCII escape in place of each control
 * character, so that ESC (0x1B) comes out as \x1b.
 */
#include "qbank/text/terminal_text.h"

#include <cstdint>

#include "text_formats/ascii_text.h"

namespace qbank {
namespace {

void appendEscape(std::string& out, unsigned code) {
    out.append("\\x");
    out.push_back(text_formats::kLowerHexDigits[(code >> 4) & 0xF]);
    out.push_back(text_formats::kLowerHexDigits[code & 0xF]);
}

}  // namespace

std::string terminalText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(utf8[i]);
        if (byte < 0x20 || byte == 0x7F) {
            appendEscape(out, byte);
        } else if (byte == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<std::uint8_t>(utf8[i + 1]) >= 0x80 &&
                   static_cast<std::uint8_t>(utf8[i + 1]) <= 0x9F) {
            // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8.
            appendEscape(out, static_cast<std::uint8_t>(utf8[i + 1]));
            // Both bytes make one character and so one escape: C2 9B becomes \x9b. Without this
            // step the 9B would be copied too, as a stray continuation byte.
            ++i;
        } else {
            out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}

}  // namespace qbank
