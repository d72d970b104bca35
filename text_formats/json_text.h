#pragma once
// The little JSON that qbank writes for scripts: quoted strings and numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text_formats {

// A JSON string literal with its quotes. Quotes, backslashes and control characters are
// escaped; bytes that are not valid UTF-8 (a file name on POSIX may hold any bytes) become
// U+FFFD, so the output is always valid JSON.
std::string jsonString(std::string_view utf8);

// A count, or null when it is not known.
std::string jsonNumber(std::optional<std::uint64_t> value);

}  // namespace text_formats
