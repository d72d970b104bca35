#pragma once
// QuestionRecord: one 280-byte record of a question bank file, held as its raw bytes so that
// every byte (gaps, tail, bytes beyond a short string's length) is carried as it was. The
// fields are read and written little-endian at their fixed offsets, whatever the host's order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bank {

// A length byte followed by a fixed field of `capacity` single-byte characters.
struct ShortStringField {
    std::size_t offset;
    std::size_t capacity;
};

// Byte offsets of the record's fields.
namespace record_field {
inline constexpr std::size_t Status = 0;  // 16-bit
inline constexpr std::size_t Number = 4;  // 32-bit
inline constexpr ShortStringField QuestionText{8, 150};
inline constexpr ShortStringField AnswerText1{159, 25};
inline constexpr ShortStringField AnswerText2{185, 25};
inline constexpr ShortStringField AnswerText3{211, 25};
inline constexpr ShortStringField AnswerText4{237, 25};
inline constexpr std::size_t Extra = 264;      // 16-bit
inline constexpr std::size_t Available = 266;  // 8-bit
}  // namespace record_field

class QuestionRecord {
  public:
    static constexpr std::size_t kSize = 280;
    using Bytes = std::array<std::uint8_t, kSize>;

    QuestionRecord() = default;  // all bytes 0
    explicit QuestionRecord(const Bytes& bytes) : bytes_(bytes) {}

    std::uint16_t Status() const { return get16(record_field::Status); }
    void setStatus(std::uint16_t value) { set16(record_field::Status, value); }

    std::uint32_t Number() const { return get32(record_field::Number); }
    void setNumber(std::uint32_t value) { set32(record_field::Number, value); }

    std::uint16_t Extra() const { return get16(record_field::Extra); }
    void setExtra(std::uint16_t value) { set16(record_field::Extra, value); }

    std::uint8_t Available() const { return bytes_[record_field::Available]; }
    void setAvailable(std::uint8_t value) { bytes_[record_field::Available] = value; }

    // The characters of a short string: as many as its length byte says, at most its capacity
    // (a stored length above the capacity is not trusted to reach past the field).
    std::string_view text(ShortStringField field) const;
    // Sets the length byte and the first characters; a text longer than the capacity is cut.
    // The field's bytes beyond the new length keep what they held.
    void setText(ShortStringField field, std::string_view characters);
    void setTextLength(ShortStringField field, std::uint8_t length) {
        bytes_[field.offset] = length;
    }

    const Bytes& bytes() const { return bytes_; }
    Bytes& bytes() { return bytes_; }

    friend bool operator==(const QuestionRecord&, const QuestionRecord&) = default;

  private:
    std::uint16_t get16(std::size_t offset) const {
        return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
    }
    void set16(std::size_t offset, std::uint16_t value) {
        bytes_[offset] = static_cast<std::uint8_t>(value);
        bytes_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    std::uint32_t get32(std::size_t offset) const {
        return static_cast<std::uint32_t>(bytes_[offset]) |
               static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
               static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
               static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
    }
    void set32(std::size_t offset, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) {
            bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    Bytes bytes_{};
};

static_assert(sizeof(QuestionRecord) == QuestionRecord::kSize,
              "records are read and written whole");

}  // namespace bank
