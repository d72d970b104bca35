#pragma once
// The text of the default exception report: the message, with a full stop appended when
// its last character's code is above that of "." (so "!", " " or "." itself get none).

#include <string>
#include <string_view>

namespace gui {

std::string exceptionReportText(std::string_view message);

}  // namespace gui
