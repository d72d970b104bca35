// The small text conversions under qbank's output: Windows-1250 decoding, terminal-safe text
// and JSON strings.
#include <gtest/gtest.h>

#include <string>

#include "qbank/json_text.h"
#include "qbank/terminal_text.h"
#include "qbank/windows1250.h"

namespace qbank {
namespace {

struct TextCase {
    std::string label;
    std::string input;
    std::string expected;
};

void PrintTo(const TextCase& value, std::ostream* out) {
    *out << value.label;
}

std::string caseName(const ::testing::TestParamInfo<TextCase>& info) {
    return info.param.label;
}

class Windows1250Test : public ::testing::TestWithParam<TextCase> {};

TEST_P(Windows1250Test, DecodesEachByteToItsCharacter) {
    EXPECT_EQ(utf8FromWindows1250(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Windows1250Test,
    ::testing::Values(TextCase{"Ascii", "Abc 09~", "Abc 09~"},
                      TextCase{"PolishLower", "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", "ąćęłńóśźż"},
                      TextCase{"PolishUpper", "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF", "ĄĆĘŁŃÓŚŹŻ"},
                      TextCase{"Punctuation", "\x80\x84\x85\x93\x94\x96\x97", "€„…“”–—"},
                      TextCase{"OtherLetters", "\x8A\x8D\x8E\x9A\x9D\x9E\xDF", "ŠŤŽšťžß"},
                      TextCase{"UndefinedBytes",
                               "a\x81"
                               "b\x83\x88\x90\x98",
                               "a\uFFFDb\uFFFD\uFFFD\uFFFD\uFFFD"},
                      TextCase{"ControlsStayControls", std::string("\0\x1b\x7f", 3),
                               std::string("\0\x1b\x7f", 3)},
                      TextCase{"Empty", "", ""}),
    caseName);

TEST(Windows1250, EveryDefinedByteBecomesExactlyOneCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string decoded = utf8FromWindows1250(std::string(1, static_cast<char>(byte)));
        ASSERT_FALSE(decoded.empty()) << byte;
        const auto lead = static_cast<unsigned char>(decoded[0]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        EXPECT_EQ(decoded.size(), length) << byte;
    }
}

class TerminalTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TerminalTextTest, ShowsControlCharactersAsEscapes) {
    EXPECT_EQ(terminalText(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalTextTest,
    ::testing::Values(TextCase{"Plain", "Pytanie źdźbło żółć", "Pytanie źdźbło żółć"},
                      TextCase{"Escape", "\x1b[2J", "\\x1b[2J"},
                      TextCase{"LineEnds", "a\r\nb", "a\\x0d\\x0ab"},
                      TextCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                      TextCase{"Delete", "\x7f", "\\x7f"},
                      TextCase{"C1Control",
                               "a\xC2\x9B"
                               "b",
                               "a\\x9bb"},
                      TextCase{"LatinAfterC1", "\xC2\xA0\xC2\xBF", "\xC2\xA0\xC2\xBF"}),
    caseName);

class JsonStringTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonStringTest, QuotesAndEscapes) {
    EXPECT_EQ(jsonString(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStringTest,
    ::testing::Values(TextCase{"Plain", "dane100.dat", "\"dane100.dat\""},
                      TextCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                      TextCase{"Controls", std::string("\n\r\t\0\x1f\x7f", 6),
                               "\"\\n\\r\\t\\u0000\\u001f\\u007f\""},
                      TextCase{"Polish", "żółć", "\"żółć\""},
                      TextCase{"FourByteSequence", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
                      TextCase{"StrayContinuation",
                               "a\x80"
                               "b",
                               "\"a\uFFFDb\""},
                      TextCase{"CutSequence", "a\xC5", "\"a\uFFFD\""},
                      TextCase{"Overlong", "\xC0\xAF", "\"\uFFFD\uFFFD\""},
                      TextCase{"Surrogate", "\xED\xA0\x80", "\"\uFFFD\uFFFD\uFFFD\""},
                      TextCase{"Latin1Byte", "caf\xE9", "\"caf\uFFFD\""}),
    caseName);

}  // namespace
}  // namespace qbank
