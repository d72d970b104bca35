#include "text_formats/error_box_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace text_formats {
namespace {

struct BoxCase {
    std::string label;
    std::string message;
    std::string shown;
};
void PrintTo(const BoxCase& value, std::ostream* out) {
    *out << value.label;
}

class ErrorBoxText : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ErrorBoxText, AppendsAPeriodOnlyAfterACharacterAboveIt) {
    EXPECT_EQ(errorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorBoxText,
    ::testing::Values(BoxCase{"Letter", "File not found", "File not found."},
                      BoxCase{"Digit", "I/O error 123", "I/O error 123."},
                      BoxCase{"Slash", "a/", "a/."},  // 0x2F, just above "."
                      BoxCase{"Period", "Done.", "Done."},
                      BoxCase{"Hyphen", "a-", "a-"},  // 0x2D, just below "."
                      BoxCase{"Blank", "wait ", "wait "}, BoxCase{"Exclamation", "Stop!", "Stop!"},
                      BoxCase{"Parenthesis", "(more than 3500)", "(more than 3500)"},
                      BoxCase{"NonAscii", "\xC5\xBC", "\xC5\xBC."},  // ż: its last byte is above
                      BoxCase{"PolishWord", "pyta\xC5\x84", "pyta\xC5\x84."},
                      BoxCase{"Empty", "", ""}),
    [](const auto& testCase) { return testCase.param.label; });

}  // namespace
}  // namespace text_formats
