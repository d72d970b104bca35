#pragma once
// Question and answer texts are stored as single-byte Windows-1250 characters (Polish); this
// turns them into UTF-8 for the terminal with the platform's own converter. One file per
// platform: windows1250_posix.cpp (iconv), windows1250_windows.cpp (the Windows code page).

#include <string>
#include <string_view>

namespace qbank {

// Every byte becomes one character. The five bytes that Windows-1250 leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) become U+FFFD on every platform.
std::string utf8FromWindows1250(std::string_view bytes);

}  // namespace qbank
