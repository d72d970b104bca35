/*
 * Adds a closing full stop by comparing the last byte, taken as unsigned, with '.'.
 */
#include "qbank/window_message.h"

namespace qbank {

std::string windowMessage(std::string_view message) {
    std::string shown(message);
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') {
        shown.push_back('.');
    }
    return shown;
}

}  // namespace qbank
