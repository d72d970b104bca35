// Which texts a spreadsheet changes, and which are its error values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qbank/spreadsheet_text.h"

namespace qbank::test {
namespace {

TEST(SpreadsheetTextTest, CsvTextsThatASpreadsheetChanges) {
    const std::vector<std::string> changed{"1/2",
                                           "3/4",
                                           "1/2/2026",
                                           "2026-12-13",
                                           "13.12.2026",
                                           "1 1/2",
                                           "12:30",
                                           "12:30:15",
                                           "0012",
                                           "00",
                                           "+48",
                                           "1.50",
                                           "5.",
                                           ".5",
                                           "1e5",
                                           "2E-3",
                                           "12345678901234567",
                                           "1234567890.123456",
                                           "=2+2 to ile?",
                                           "=",
                                           "-abc",
                                           "- lista",
                                           "@home",
                                           "true",
                                           "False",
                                           std::string("a\0b", 3),
                                           "a\rb"};
    const std::vector<std::string> kept{"",           "plain",   "12",
                                        "-5",         "0",       "0.5",
                                        "1.5",        "-0.25",   "123456789012345",
                                        "TRUE",       "FALSE",   "Ile to 1/2?",
                                        "1/2 jabłka", "2=4",     "12:30 w południe",
                                        "a\nb",       "a\tb",    "#N/A to skrót",
                                        "x=1",        "1/2/3/4", "12345/1"};
    for (const std::string& text : changed) {
        EXPECT_TRUE(spreadsheetChange(text, SpreadsheetFile::Csv)) << text;
    }
    for (const std::string& text : kept) {
        EXPECT_FALSE(spreadsheetChange(text, SpreadsheetFile::Csv)) << text;
    }
    // A text cell keeps all of them but a carriage return.
    for (const std::string& text : changed) {
        EXPECT_EQ(spreadsheetChange(text, SpreadsheetFile::Xlsx).has_value(),
                  text.find('\r') != std::string::npos)
            << text;
    }
}

TEST(SpreadsheetTextTest, ErrorValuesAreExact) {
    for (const char* text : {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A",
                             "#SPILL!", "#CALC!", "Err:509", "Err:502", "Err:000"}) {
        EXPECT_TRUE(isSpreadsheetErrorValue(text)) << text;
    }
    for (const char* text : {"#N/A to skrót", "#n/a", " #N/A", "#DIV/0", "Err:50", "Err:5090",
                             "Err:50a", "err:509", "#", ""}) {
        EXPECT_FALSE(isSpreadsheetErrorValue(text)) << text;
    }
}

}  // namespace
}  // namespace qbank::test
