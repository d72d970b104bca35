/*
 * Reads and writes the length-prefixed texts inside a record's raw bytes, clamping to the field's
 * capacity both ways.
 */
#include "bank/records/question_record.h"

#include <algorithm>

namespace bank {

std::string_view QuestionRecord::text(ShortStringField field) const {
    const std::size_t length = std::min<std::size_t>(bytes_[field.offset], field.capacity);
    // The view points into this record's bytes: it must not outlive the record, and later changes
    // show through it.
    return {reinterpret_cast<const char*>(bytes_.data() + field.offset + 1), length};
}

void QuestionRecord::setText(ShortStringField field, std::string_view characters) {
    const std::size_t length = std::min(characters.size(), field.capacity);
    bytes_[field.offset] = static_cast<std::uint8_t>(length);
    std::copy_n(characters.begin(), length,
                bytes_.begin() + static_cast<std::ptrdiff_t>(field.offset + 1));
}

}  // namespace bank
