#include "qbank/text/text_out.h"

namespace qbank {
namespace {

// Text handed on once this much is waiting, so that a long listing needs no more memory.
constexpr std::size_t kDeliverAt = 8192;

}  // namespace

TextOut& TextOut::operator<<(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kDeliverAt) {
        flush();
    }
    return *this;
}

std::string leftAligned(std::string_view text, std::size_t width) {
    std::string result(text);
    if (result.size() < width) {
        result.append(width - result.size(), ' ');
    }
    return result;
}

std::string rightAligned(std::string_view text, std::size_t width) {
    std::string result;
    if (text.size() < width) {
        result.append(width - text.size(), ' ');
    }
    result += text;
    return result;
}

}  // namespace qbank
