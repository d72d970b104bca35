#pragma once
// A file error's message as qrestore's error box shows it, so that a maintainer sees the same
// text on the command line as in the window.

#include <string>
#include <string_view>

namespace qbank {

// The message with "." appended when it is not empty and the code of its last character is
// above that of "." (so "File not found" gains one, while "Done." or "Stop!" do not).
std::string windowMessage(std::string_view message);

}  // namespace qbank
