// Terminal-safe text: what show prints of a question, whatever bytes it holds.
#include <gtest/gtest.h>

#include <string>

#include "qbank/text/terminal_text.h"

namespace qbank {
namespace {

struct TextCase {
    std::string label;
    std::string input;
    std::string expected;
};

// GoogleTest finds this by its name and calls it to describe the parameter, so a failing case
// shows its label rather than a dump of the struct.
void PrintTo(const TextCase& value, std::ostream* out) {
    *out << value.label;
}

std::string caseName(const ::testing::TestParamInfo<TextCase>& info) {
    return info.param.label;
}

class TerminalTextTest : public ::testing::TestWithParam<TextCase> {};

// The comparison covers the whole string, so a byte dropped, doubled or left raw fails the case.
TEST_P(TerminalTextTest, ShowsControlCharactersAsEscapes) {
    EXPECT_EQ(terminalText(GetParam().input), GetParam().expected);
}

// U+009B is the bytes C2 9B and comes out as the one escape \x9b, while U+00A0, just above that
// range, stays. Its literal is split because \x9B would take the following b as a hex digit.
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

}  // namespace
}  // namespace qbank
