#pragma once
// A walk through UTF-8 bytes that keeps the line and the column (in characters, from 1) of
// the next byte, for the messages of the CSV and JSON readers.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace text_formats {

class TextCursor {
  public:
    explicit TextCursor(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return position_ >= bytes_.size(); }
    // The byte `ahead` places on; '\0' past the end.
    char peek(std::size_t ahead = 0) const {
        return position_ + ahead < bytes_.size() ? bytes_[position_ + ahead] : '\0';
    }
    bool has(std::size_t ahead) const { return position_ + ahead < bytes_.size(); }
    std::size_t position() const { return position_; }
    void skip(std::size_t count = 1) {
        for (std::size_t i = 0; i < count && !atEnd(); ++i) {
            const auto byte = static_cast<std::uint8_t>(bytes_[position_++]);
            if (byte == '\n') {
                ++line_;
                column_ = 1;
            } else if ((byte & 0xC0) != 0x80) {
                ++column_;  // continuation bytes belong to the character before them
            }
        }
    }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

  private:
    std::string_view bytes_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    std::size_t column_ = 1;
};

}  // namespace text_formats
