/*
 * Passes the message to bank::errorBoxText and returns its result unchanged.
 */
#include "gui/exception_text.h"

#include "bank/error_box_text.h"

namespace gui {

std::string exceptionReportText(std::string_view message) {
    return bank::errorBoxText(message);
}

}  // namespace gui
