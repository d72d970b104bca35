#pragma once
// The text of the default exception report: bank::errorBoxText, the message with a full stop
// appended when its last character's code is above that of "." (so "!", " " or "." get none).

#include <string>
#include <string_view>

namespace gui {

std::string exceptionReportText(std::string_view message);

}  // namespace gui
