#include "gui/exception_text.h"

namespace gui {

std::string exceptionReportText(std::string_view message) {
    std::string text(message);
    // Compared as an unsigned byte: a UTF-8 trailing byte is above "." as well.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace gui
