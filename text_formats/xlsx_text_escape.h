#pragma once
// Text in a workbook's XML: markup escaped, and the characters XML 1.0 cannot carry as
// _xHHHH_, as spreadsheets write them (a literal "_xHHHH_" is itself escaped, "_x005F_xHHHH_").

#include <string>
#include <string_view>

namespace text_formats {

std::string xmlText(std::string_view text);
// _xHHHH_ escapes replaced by their characters (those that are no surrogates).
std::string unescapedText(std::string_view text);

}  // namespace text_formats
