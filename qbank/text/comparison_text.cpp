#include "qbank/text/comparison_text.h"

#include <cstdint>

#include "text_formats/utf8_text.h"
#include "text_formats/windows1250.h"

namespace qbank {
namespace {

bool isBlank(char32_t character) {
    return character == U' ' || character == U'\u00A0' || character == U'\t' ||
           character == U'\n' || character == U'\r';
}

// Marks that change nothing a player reads: sentence marks, quotes of every kind, brackets.
bool isDroppedMark(char32_t character) {
    switch (character) {
        case U'.':
        case U',':
        case U';':
        case U':':
        case U'!':
        case U'?':
        case U'\u2026':
        case U'"':
        case U'\'':
        case U'`':
        case U'\u00B4':
        case U'\u2018':
        case U'\u2019':
        case U'\u201A':
        case U'\u201C':
        case U'\u201D':
        case U'\u201E':
        case U'\u2039':
        case U'\u203A':
        case U'\u00AB':
        case U'\u00BB':
        case U'(':
        case U')':
        case U'[':
        case U']':
        case U'{':
        case U'}':
            return true;
        default:
            return false;
    }
}

}  // namespace

char32_t foldedCase(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'\u00C0' && c <= U'\u00DE' && c != U'\u00D7')) {
        return c + 0x20;
    }
    // Latin Extended-A pairs its capitals with the next code point: even capitals up to
    // U+0137 and from U+014A to U+0177, odd ones from U+0139 to U+0148 and U+0179 to U+017E.
    // (U+0130 and U+0131, the Turkish dotted and dotless i, are not in Windows-1250.)
    const bool evenCapitals = (c >= U'\u0100' && c <= U'\u012F') ||
                              (c >= U'\u0132' && c <= U'\u0137') ||
                              (c >= U'\u014A' && c <= U'\u0177');
    const bool oddCapitals =
        (c >= U'\u0139' && c <= U'\u0148') || (c >= U'\u0179' && c <= U'\u017E');
    if ((evenCapitals && c % 2 == 0) || (oddCapitals && c % 2 == 1)) {
        return c + 1;
    }
    return c;
}

std::string comparisonText(std::string_view windows1250) {
    std::string out;
    out.reserve(windows1250.size());
    bool blankPending = false;
    for (const char byte : windows1250) {
        char32_t character = text_formats::windows1250Character(static_cast<std::uint8_t>(byte));
        if (isBlank(character) || isDroppedMark(character)) {
            blankPending = true;
            continue;
        }
        if (character == U'\u2013' || character == U'\u2014') {
            character = U'-';
        }
        if (blankPending && !out.empty()) {
            out.push_back(' ');
        }
        blankPending = false;
        text_formats::appendUtf8(out, foldedCase(character));
    }
    return out;
}

}  // namespace qbank
