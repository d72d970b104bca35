#pragma once
// Texts are UTF-8 inside the programs and UTF-16 at the Windows boundary; these two
// functions are the only crossing points.

#include <string>
#include <string_view>

namespace gui {

// Invalid UTF-8 sequences become U+FFFD.
std::wstring toWide(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::wstring_view utf16);

}  // namespace gui
