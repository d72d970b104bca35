// A file's bytes as UTF-8, in each form that spreadsheet programs save text: the text that
// comes out, or the place and reason of a refusal.
#include <gtest/gtest.h>

#include <string>

#include "text_format_cases.h"
#include "text_formats/text_encoding.h"

namespace text_formats::test {
namespace {

struct EncodingCase {
    std::string label;
    std::string bytes;
    AssumedEncoding assumed = AssumedEncoding::Utf8;
    std::string utf8;          // when accepted
    std::string failure = {};  // when refused, with its place
    std::size_t line = 0;
    std::size_t column = 0;
};

void PrintTo(const EncodingCase& value, std::ostream* out) {
    *out << value.label;
}

class DecodeTextTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(DecodeTextTest, GivesUtf8OrSaysWhereItIsNotText) {
    const EncodingCase& c = GetParam();
    const DecodedText decoded = decodeText(c.bytes, c.assumed);
    EXPECT_EQ(decoded.failure, c.failure);
    if (c.failure.empty()) {
        EXPECT_EQ(decoded.utf8, c.utf8);
    } else {
        EXPECT_EQ(decoded.line, c.line);
        EXPECT_EQ(decoded.column, c.column);
    }
}

using A = AssumedEncoding;

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTextTest,
    ::testing::Values(
        EncodingCase{"Utf8", "a,ż\r\n", A::Utf8, "a,ż\r\n"},
        EncodingCase{"Utf8MarkDropped", "\xEF\xBB\xBFż", A::Utf8, "ż"},
        // "Unicode text": UTF-16 little-endian with its mark, tabs between the fields.
        EncodingCase{"Utf16Little", std::string("\xFF\xFEz\0\t\0|\x01\r\0\n\0", 12), A::Utf8,
                     "z\tż\r\n"},
        EncodingCase{"Utf16Big", std::string("\xFE\xFF\0z\x01|", 6), A::Utf8, "zż"},
        EncodingCase{"Utf16Pair", std::string("\xFF\xFE=\xD8\0\xDE", 6), A::Utf8,
                     "\xF0\x9F\x98\x80"},
        // The mark says what the file is, whatever the caller assumed.
        EncodingCase{"Utf16OverAssumption", std::string("\xFF\xFEz\0", 4), A::Windows1250, "z"},
        EncodingCase{"Utf8MarkOverAssumption", "\xEF\xBB\xBFż", A::Windows1250, "ż"},
        EncodingCase{"Windows1250", "Za\xBF\xF3\xB3\xE6,\x81", A::Windows1250, "Zażółć,\xC2\x81"},
        EncodingCase{"Windows1250NotUtf8", "ab\r\nZa\xBF\xF3\xB3\xE6", A::Utf8, "", "not UTF-8", 2,
                     3},
        EncodingCase{"CutSequence", "a\xC5", A::Utf8, "", "not UTF-8", 1, 2},
        EncodingCase{"Utf16OddLength", std::string("\xFF\xFEz\0a", 5), A::Utf8, "",
                     "not valid UTF-16: an odd number of bytes", 1, 2},
        EncodingCase{"Utf16LoneSurrogate", std::string("\xFF\xFEz\0\0\xDCz\0", 8), A::Utf8, "",
                     "not valid UTF-16: a surrogate without its pair", 1, 2}),
    caseLabel<EncodingCase>);

TEST(DecodeText, SaysWhenTheBytesAreNotUtf8) {
    EXPECT_TRUE(decodeText("caf\xE9", AssumedEncoding::Utf8).notUtf8);
    EXPECT_FALSE(decodeText(std::string("\xFF\xFEz\0a", 5), AssumedEncoding::Utf8).notUtf8);
}

}  // namespace
}  // namespace text_formats::test
