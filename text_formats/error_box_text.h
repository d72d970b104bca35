#pragma once
// The text an error box shows for a message: the message with "." appended when it is not
// empty and the code of its last character is above that of "." (so "File not found" gains
// one, while "Done.", "Stop!" or a trailing blank gain none). The window's default error
// report and qbank's error lines both use it, so a maintainer reads the same text in both.

#include <string>
#include <string_view>

namespace text_formats {

std::string errorBoxText(std::string_view message);

}  // namespace text_formats
