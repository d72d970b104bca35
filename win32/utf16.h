#pragma once
// Texts are UTF-8 inside the programs and UTF-16 at the Windows boundary; these functions
// are the crossing points.

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// Each ill-formed piece of UTF-8 becomes one U+FFFD.
std::wstring toWide(std::string_view utf8);
// None for text that is not valid UTF-8 (a file name that cannot be formed).
std::optional<std::wstring> toWideExact(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::wstring_view utf16);

}  // namespace win32
