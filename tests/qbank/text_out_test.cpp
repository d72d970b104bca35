// TextOut writes what a std::ostream wrote for the same values, since qbank's output must not
// change with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "qbank/text_out.h"

namespace qbank {
namespace {

// Sends the same values, in the same order, to a TextOut and to a stream with default flags, then
// compares the whole texts.
template <class... Values>
void expectAsAStream(const Values&... values) {
    TextOut text;
    std::ostringstream stream;
    ((text << values), ...);
    ((stream << values), ...);
    EXPECT_EQ(text.text(), stream.str());
}

TEST(TextOut, WritesValuesAsAStreamDoes) {
    expectAsAStream("abc", std::string("d\xC5\xBC"), std::string_view("e"), 'f', '\0', "|");
    expectAsAStream(0, -5, 42u, std::numeric_limits<std::int64_t>::min(),
                    std::numeric_limits<std::uint64_t>::max(), std::size_t{3500});
    // Without boolalpha a stream writes 1 and 0 for bool, and a short as a number.
    expectAsAStream(true, false, static_cast<short>(-7), static_cast<unsigned short>(65535));
    // The one-byte types are character types to a stream: 'A' is written as a letter, not as 65,
    // and 1 as a raw byte.
    expectAsAStream(std::uint8_t{'A'}, static_cast<signed char>('b'), std::uint8_t{1});
}

TEST(TextOut, KeepsLongTextWhole) {
    TextOut text;
    const std::string line(1000, 'x');
    for (int i = 0; i < 20; ++i) {
        text << line << '\n';
    }
    // 1000 characters and a line end, 20 times: 20020.
    EXPECT_EQ(text.text().size(), 20u * 1001u);
}

TEST(TextOut, AlignsInColumnsAsSetwDoes) {
    // Empty, shorter than the width, exactly 4, and longer: setw pads but never cuts, so
    // "abcdefgh" stays whole.
    for (const std::string word : {"", "ab", "abcd", "abcdefgh"}) {
        std::ostringstream left;
        std::ostringstream right;
        left << std::left << std::setw(4) << word;
        right << std::right << std::setw(4) << word;
        EXPECT_EQ(leftAligned(word, 4), left.str()) << word;
        EXPECT_EQ(rightAligned(word, 4), right.str()) << word;
    }
}

}  // namespace
}  // namespace qbank
