#include "text_formats/error_box_text.h"

namespace text_formats {

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    // Compared as an unsigned byte: a UTF-8 trailing byte is above "." as well.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text.push_back('.');
    }
    return text;
}

}  // namespace text_formats
