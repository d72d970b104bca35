#pragma once
// The application's title when the program sets none: the executable's file name without
// its folder, cut at the first full stop, every character after the first lower-cased
// ("C:\Apps\Thanks.EXE" gives "Thanks").

#include <string>
#include <string_view>

namespace gui {

std::wstring titleFromExecutablePath(std::wstring_view path);

}  // namespace gui
