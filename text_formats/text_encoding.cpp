/*
 * Brings a file's bytes to UTF-8 or reports the first place where they do not fit. A byte-order
 * mark decides the encoding and overrides the caller's assumption, which counts only when there is
 * none. UTF-16 is rebuilt character by character, UTF-8 is checked and then copied whole, and
 * Windows-1250 goes through its table and cannot fail. Failures get their line and column from
 * locate, which walks the text with TextCursor.
 */
#include "text_formats/text_encoding.h"

#include <cstdint>

#include "text_formats/text_cursor.h"
#include "text_formats/utf8_text.h"
#include "text_formats/windows1250.h"

namespace text_formats {
namespace {

constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// Where the byte at `offset` stands in `text`, counted as the CSV and JSON readers count.
void locate(std::string_view text, std::size_t offset, DecodedText& result) {
    TextCursor cursor(text);
    cursor.skip(offset);
    result.line = cursor.line();
    result.column = cursor.column();
}

DecodedText fromUtf16(std::string_view bytes, bool bigEndian) {
    DecodedText result;
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<std::uint8_t>(bytes[at]);
        const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t character = unit(at);
        // The length test comes before the second unit is read, so a high surrogate at the end
        // falls through to the failure.
        if (character >= 0xD800 && character <= 0xDBFF && at + 3 < bytes.size() &&
            unit(at + 2) >= 0xDC00 && unit(at + 2) <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            character = 0x10000 + ((character - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (character >= 0xD800 && character <= 0xDFFF) {
            result.failure = "not valid UTF-16: a surrogate without its pair";
            break;
        }
        appendUtf8(result.utf8, character);
    }
    // The loop takes pairs, so a byte left over means an odd length. An earlier surrogate failure
    // keeps its own message.
    if (result.failure.empty() && at < bytes.size()) {
        result.failure = "not valid UTF-16: an odd number of bytes";
    }
    if (!result.failure.empty()) {
        // The output holds exactly what came before the bad unit, so its end is the position to
        // report.
        locate(result.utf8, result.utf8.size(), result);
    }
    return result;
}

}  // namespace

DecodedText decodeText(std::string_view bytes, AssumedEncoding assumed) {
    if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark)) {
        return fromUtf16(bytes.substr(2), bytes.starts_with(kUtf16BigMark));
    }
    DecodedText result;
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    } else if (assumed == AssumedEncoding::Windows1250) {
        result.utf8 = utf8FromWindows1250Exactly(bytes);
        return result;
    }
    std::size_t position = 0;
    while (position < bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[position]) < 0x80) {
            ++position;  // the common case, without a call
        } else if (!nextUtf8Character(bytes, position)) {
            result.failure = "not UTF-8";
            result.notUtf8 = true;
            // A failed nextUtf8Character leaves position at the start of the bad sequence. The
            // mark is already removed, so it does not count as a column.
            locate(bytes, position, result);
            return result;
        }
    }
    result.utf8 = std::string(bytes);
    return result;
}

}  // namespace text_formats
