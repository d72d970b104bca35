/*
 * Turns a packed stream of variable-width codes back into a list of indices, stopping at the end
 * code or at the first fault. decodeLzw drives the loop: BitReader hands it one code at a time,
 * and CodeTable holds each string as a link to a shorter string plus one last index. The loop
 * alone knows the current width and the next free code, so it decides which table entries are
 * valid. A faulty stream still returns the indices gathered before the fault.
 */
#include "lzw_decoder.h"

#include <algorithm>
#include <array>

namespace art {
namespace {

constexpr int kMaxWidth = 12;
constexpr int kTableSize = 1 << kMaxWidth;

// Codes are packed least significant bit first.
class BitReader {
  public:
    explicit BitReader(const Bytes& data) : data_(data) {}

    // Must be asked before read, which does no bounds check of its own.
    bool canRead(int width) const { return position_ + width <= data_.size() * 8; }
    int read(int width) {
        int code = 0;
        for (int bit = 0; bit < width; ++bit, ++position_) {
            if ((data_[position_ / 8] >> (position_ % 8)) & 1) {
                code |= 1 << bit;
            }
        }
        return code;
    }
    std::size_t position() const { return position_; }

  private:
    const Bytes& data_;
    std::size_t position_ = 0;
};

class CodeTable {
  public:
    explicit CodeTable(int roots) {
        for (int code = 0; code < roots; ++code) {
            prefix_[code] = -1;
            suffix_[code] = static_cast<std::uint8_t>(code);
            first_[code] = static_cast<std::uint8_t>(code);
        }
    }

    // The prefix must already be in the table, since its first index is copied.
    void add(int code, int prefix, std::uint8_t suffix) {
        prefix_[code] = prefix;
        suffix_[code] = suffix;
        first_[code] = first_[prefix];
    }
    std::uint8_t first(int code) const { return first_[code]; }
    // Walks from the last index back to a root, whose prefix is -1, then reverses only what it
    // added, so earlier output keeps its order.
    void append(int code, std::vector<std::uint8_t>& out) const {
        const std::size_t start = out.size();
        for (int c = code; c >= 0; c = prefix_[c]) {
            out.push_back(suffix_[c]);
        }
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    }

  private:
    std::array<int, kTableSize> prefix_{};
    std::array<std::uint8_t, kTableSize> suffix_{};
    std::array<std::uint8_t, kTableSize> first_{};
};

}  // namespace

LzwResult decodeLzw(int minCodeSize, const Bytes& data) {
    LzwResult result;
    if (minCodeSize < 2 || minCodeSize > 8) {
        result.error = "minimum code size " + std::to_string(minCodeSize) + " out of range";
        return result;
    }
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    CodeTable table(clear);
    BitReader bits(data);
    int width = minCodeSize + 1;
    int next = end + 1;
    int previous = -1;
    for (;;) {
        if (!bits.canRead(width)) {
            result.error = "the data ends before the end code";
            break;
        }
        const int code = bits.read(width);
        // The table is not wiped: moving next back puts the old entries out of reach until add
        // overwrites them.
        if (code == clear) {
            width = minCodeSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end) {
            result.endCodeSeen = true;
            break;
        }
        if (previous < 0) {
            if (code > clear) {
                result.error = "code " + std::to_string(code) + " follows a clear code";
                break;
            }
            table.append(code, result.indices);
            previous = code;
            continue;
        }
        if (code > next || (code == next && next == kTableSize)) {
            result.error = "code " + std::to_string(code) + " is not in the table (next " +
                           std::to_string(next) + ")";
            break;
        }
        // The new entry is the previous string plus the first index of this one; a code
        // equal to the entry being made starts with the previous string's first index.
        const std::uint8_t first = code == next ? table.first(previous) : table.first(code);
        // At 4096 entries the table stops growing, and codes go on being read at 12 bits until a
        // clear code.
        if (next < kTableSize) {
            table.add(next, previous, first);
            ++next;
            // With minimum size 2, storing entry 7 makes next 8, so the following code is read
            // with 4 bits.
            if (next == (1 << width) && width < kMaxWidth) {
                ++width;
            }
        }
        // Has to come after add, because code may be the entry just stored.
        table.append(code, result.indices);
        previous = code;
    }
    result.bitsRead = bits.position();
    return result;
}

}  // namespace art
