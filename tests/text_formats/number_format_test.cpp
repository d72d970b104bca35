// How a spreadsheet shows a number: the digits of General, the kind of a number format, and
// what a date, time or percentage looks like.
#include "text_formats/number_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text_formats::test {
namespace {

// Checks the steps from a number as written in a file to what a cell shows. generalNumber turns
// the text into digits, lookOfFormatCode and builtInNumberFormat sort a format into a NumberLook,
// and shownNumber joins the two results. The tables are walked by loops inside ordinary tests, so
// each expectation streams its input to tell a failing entry from the others.
struct DigitsCase {
    std::string written;
    bool isNumber;
    bool known;
    std::string digits;
};

TEST(NumberFormatTest, GeneralShowsTheShortestDigitsOfAtMost15) {
    // There are three outcomes: no number at all, a number whose digits are known, and a number
    // whose digits are not known but still given. 3.2999999999999998 is the same double as 3.3, so
    // the short form loses nothing; 0.30000000000000004 is a different double from 0.3 and stays
    // unknown. 999999999999999 has 15 digits and is known, 1234567890123456 has 16 and is not.
    // 1e400 is beyond a double and counts as no number, as do a leading space and a decimal comma.
    const std::vector<DigitsCase> cases{
        {"12", true, true, "12"},
        {"12.50", true, true, "12.5"},
        {"-0", true, true, "0"},
        {"4.294967295E9", true, true, "4294967295"},
        {"3.2999999999999998", true, true, "3.3"},  // Excel's 17 digits of a typed 3.3
        {"0.30000000000000004", true, false, "0.30000000000000004"},
        {"1E-3", true, true, "0.001"},
        {"-1.5e-15", true, true, "-0.0000000000000015"},
        {"1e-16", true, false, "1e-16"},
        {"999999999999999", true, true, "999999999999999"},
        {"1234567890123456", true, false, "1234567890123456"},
        {"1E+15", true, false, "1e+15"},
        {"123456789.12345", true, true, "123456789.12345"},
        {"", false, false, ""},
        {"abc", false, false, ""},
        {"1e400", false, false, ""},
        {"0x10", false, false, ""},
        {" 1", false, false, ""},
        {"1,5", false, false, ""},
        {"nan", false, false, ""},
        {"inf", false, false, ""},
    };
    for (const DigitsCase& c : cases) {
        const GeneralNumber number = generalNumber(c.written);
        EXPECT_EQ(number.isNumber, c.isNumber) << c.written;
        EXPECT_EQ(number.known, c.known) << c.written;
        EXPECT_EQ(number.digits, c.digits) << c.written;
    }
}

TEST(NumberFormatTest, AFormatCodeIsSortedByWhatItShows) {
    // The letter m depends on its neighbours: a month in "mmm-yy", minutes in "mm:ss". A bracket
    // makes a currency only if a sign stands between "$" and "-": "[$-415]" names just a locale
    // and changes nothing. Quoted text can decide as well, since "PLN" makes a currency format
    // while " kg" after General gives Styled.
    const std::vector<std::pair<std::string, NumberLook>> cases{
        {"General", NumberLook::Plain},
        {"GENERAL", NumberLook::Plain},
        {"@", NumberLook::Plain},
        {"[$-415]General", NumberLook::Plain},
        {"[Red]General", NumberLook::Plain},
        {"General\" kg\"", NumberLook::Styled},
        {"0", NumberLook::Styled},
        {"#,##0.00", NumberLook::Styled},
        {"0.00E+00", NumberLook::Styled},
        {"# ?/?", NumberLook::Styled},
        {"yyyy-mm-dd", NumberLook::Date},
        {"YYYY-MM-DD", NumberLook::Date},
        {"DD.MM.YYYY", NumberLook::Date},
        {"mmm-yy", NumberLook::Date},
        {"mmmm", NumberLook::Date},
        {"[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", NumberLook::Date},
        {"h:mm", NumberLook::Time},
        {"[h]:mm:ss", NumberLook::Time},
        {"mm:ss", NumberLook::Time},
        {"h:mm AM/PM", NumberLook::Time},
        {"[$-F400]h:mm:ss\\ AM/PM", NumberLook::Time},
        {"m/d/yy h:mm", NumberLook::DateAndTime},
        {"0%", NumberLook::Percentage},
        {"0.00%", NumberLook::Percentage},
        {"\"%\"0", NumberLook::Styled},  // a quoted sign is only a literal
        {"#,##0.00\\ \"z\xC5\x82\"", NumberLook::Currency},
        {"#,##0.00\\ [$z\xC5\x82-415]", NumberLook::Currency},
        {"[$\xE2\x82\xAC-407]\\ #,##0.00", NumberLook::Currency},
        {"[$-415]#,##0.00", NumberLook::Styled},
        {"$#,##0.00_);[Red]($#,##0.00)", NumberLook::Currency},
        {"\\$0", NumberLook::Currency},
        {"#,##0.00\\ \"PLN\"", NumberLook::Currency},
    };
    for (const auto& [code, look] : cases) {
        EXPECT_EQ(lookOfFormatCode(code), look) << code;
    }
    // Built-in ids; a locale's own dates have no fixed code.
    EXPECT_EQ(builtInNumberFormat(0).look, NumberLook::Plain);
    // Id 49 is the built-in text format, so a number under it shows its bare digits.
    EXPECT_EQ(builtInNumberFormat(49).look, NumberLook::Plain);
    EXPECT_EQ(builtInNumberFormat(2).code, "0.00");
    EXPECT_EQ(builtInNumberFormat(14).look, NumberLook::Date);
    EXPECT_EQ(builtInNumberFormat(22).look, NumberLook::DateAndTime);
    EXPECT_EQ(builtInNumberFormat(46).look, NumberLook::Time);
    EXPECT_EQ(builtInNumberFormat(10).look, NumberLook::Percentage);
    EXPECT_EQ(builtInNumberFormat(7).look, NumberLook::Currency);
    EXPECT_EQ(builtInNumberFormat(44).look, NumberLook::Currency);
    // Ids 41 and 44 are both accounting formats, but 41 has no currency sign and is merely Styled.
    EXPECT_EQ(builtInNumberFormat(41).look, NumberLook::Styled);
    EXPECT_EQ(builtInNumberFormat(31).look, NumberLook::Date);
    // An id without a built-in format falls back to Styled, not Plain, so it is not taken for
    // General.
    EXPECT_EQ(builtInNumberFormat(100).look, NumberLook::Styled);
}

// from1904 selects the day count in which 0 is 1904-01-01.
struct ShownCase {
    std::string written;
    NumberLook look;
    bool from1904;
    std::string shown;
};

TEST(NumberFormatTest, ADateTimeOrPercentageIsShownAsTheCellShowsIt) {
    // Day 60 is a date that did not exist, but it takes a number, so 61 must be March 1. Negative
    // days and those after 9999-12-31 are shown as their digits. 0.99999 of a day is 86399.1
    // seconds and gives 23:59:59, while .99999999 is 86399.999 seconds, which rounds up to
    // midnight and must carry into the next date. Seconds are shown only where they are not zero,
    // hence "12:00".
    const std::vector<ShownCase> cases{
        {"46024", NumberLook::Date, false, "2026-01-02"},
        {"1", NumberLook::Date, false, "1900-01-01"},
        {"59", NumberLook::Date, false, "1900-02-28"},
        {"60", NumberLook::Date, false, "1900-02-29"},  // Excel's day that never was
        {"61", NumberLook::Date, false, "1900-03-01"},
        {"2958465", NumberLook::Date, false, "9999-12-31"},
        {"2958466", NumberLook::Date, false, "2958466"},
        {"-1", NumberLook::Date, false, "-1"},
        {"0", NumberLook::Date, true, "1904-01-01"},
        {"0.5", NumberLook::Time, false, "12:00"},
        {"0.99999", NumberLook::Time, false, "23:59:59"},
        {"1.25", NumberLook::Time, false, "30:00"},  // elapsed time
        {"46024.99999999", NumberLook::DateAndTime, false, "2026-01-03 00:00"},
        {"0.5", NumberLook::Percentage, false, "50%"},
        {"0.125", NumberLook::Percentage, false, "12.5%"},
        {"-0.00005", NumberLook::Percentage, false, "-0.005%"},
        {"12", NumberLook::Percentage, false, "1200%"},
        {"1.5", NumberLook::Styled, false, "1.5"},
        {"1.5", NumberLook::Currency, false, "1.5"},
    };
    for (const ShownCase& c : cases) {
        // The number goes through generalNumber first, so this also covers the two working
        // together. Styled and Currency give the plain digits without the format's decorations.
        EXPECT_EQ(shownNumber(generalNumber(c.written), c.look, c.from1904), c.shown) << c.written;
    }
}

}  // namespace
}  // namespace text_formats::test
