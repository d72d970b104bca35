// The crossing is written out rather than left to MultiByteToWideChar so that it is the same
// code on every platform: the fuzz targets run it natively. wchar_t holds UTF-16 code units
// here whatever its width.
#include "win32/utf16.h"

#include <cstdint>

namespace win32 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point that starts at text[i] and moves i past it. An ill-formed sequence
// gives none and moves i past its longest valid beginning (at least one byte), so that each
// such piece becomes one U+FFFD, as the Unicode standard recommends.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<std::uint8_t>(text[i++]);
    if (lead < 0x80) {
        return lead;
    }
    std::size_t continuations = 0;
    char32_t point = 0;
    // The range of the first continuation byte excludes overlong forms, surrogates and code
    // points above U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1, point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2, point = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3, point = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < continuations; ++k) {
        if (i >= text.size()) {
            return std::nullopt;
        }
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte < low || byte > high) {
            return std::nullopt;
        }
        low = 0x80;
        high = 0xBF;
        point = point << 6 | (byte & 0x3Fu);
        ++i;
    }
    return point;
}

void appendUtf16(std::wstring& out, char32_t point) {
    if (point < 0x10000) {
        out.push_back(static_cast<wchar_t>(point));
        return;
    }
    point -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (point >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (point & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | point >> 6));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | point >> 12));
        out.push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | point >> 18));
        out.push_back(static_cast<char>(0x80 | (point >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::wstring toWide(std::string_view utf8) {
    std::wstring wide;
    wide.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        appendUtf16(wide, decodeUtf8(utf8, i).value_or(kReplacement));
    }
    return wide;
}

std::optional<std::wstring> toWideExact(std::string_view utf8) {
    std::wstring wide;
    wide.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> point = decodeUtf8(utf8, i);
        if (!point) {
            return std::nullopt;
        }
        appendUtf16(wide, *point);
    }
    return wide;
}

std::string toUtf8(std::wstring_view utf16) {
    std::string utf8;
    utf8.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        // Only the low 16 bits are a code unit where wchar_t is wider.
        const auto unit = static_cast<char32_t>(utf16[i]);
        if (unit > 0xFFFF || isLowSurrogate(unit)) {
            appendUtf8(utf8, kReplacement);
        } else if (isHighSurrogate(unit)) {
            const char32_t next = i + 1 < utf16.size() ? static_cast<char32_t>(utf16[i + 1]) : 0;
            if (isLowSurrogate(next)) {
                appendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
            } else {
                appendUtf8(utf8, kReplacement);
            }
        } else {
            appendUtf8(utf8, unit);
        }
    }
    return utf8;
}

}  // namespace win32
