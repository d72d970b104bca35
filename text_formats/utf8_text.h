#pragma once
// UTF-8 one character at a time, for the text conversions that must check every character
// (the Windows-1250 encoder, the JSON reader).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text_formats {

// The byte-order mark that begins a UTF-8 file which says what it is.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The character at `position` of `text`, with `position` moved past it; nothing (and
// `position` unmoved) when no valid UTF-8 sequence starts there: a stray continuation byte,
// a cut sequence, an overlong form, a surrogate, or a value beyond U+10FFFF.
std::optional<char32_t> nextUtf8Character(std::string_view text, std::size_t& position);

// Appends the UTF-8 form of a character (at most U+10FFFF, not a surrogate).
void appendUtf8(std::string& out, char32_t character);

}  // namespace text_formats
