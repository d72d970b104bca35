#pragma once
// A file name taken in a folder, as UTF-8 text, by the rules std::filesystem::path's
// operator/ follows on each platform (without its weight in qbank.exe): a name with a root of
// its own stands alone, any other is appended after a separator.

#include <string>
#include <string_view>

namespace qbank {

// `name` in `folder` (empty: the working folder) on this platform.
std::string joinPath(std::string_view folder, std::string_view name);

// The rules of each platform, so that both can be tested anywhere.
std::string joinPosixPath(std::string_view folder, std::string_view name);
std::string joinWindowsPath(std::string_view folder, std::string_view name);

}  // namespace qbank
