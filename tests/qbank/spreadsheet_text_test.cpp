// Which texts a spreadsheet changes, in which locale and how, and which are its error values.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qbank/formats/spreadsheet_text.h"

namespace qbank::test {
namespace {

// Drops the locale and the kind: one change in one locale is enough. The file type still matters,
// as the same text may change in a CSV file and be kept in a workbook.
bool changedAnywhere(std::string_view text, SpreadsheetFile file) {
    return !spreadsheetChanges(text, file).empty();
}

TEST(SpreadsheetTextTest, CsvTextsThatASpreadsheetChangesInSomeLocale) {
    // The elements are std::string so that the text with a NUL can be built with its length, 3;
    // made from the literal alone it would end after "a".
    const std::vector<std::string> changed{"1/2",
                                           "3/4",
                                           "1/2/2026",
                                           "1.5",  // a date in pl-PL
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
    // Near misses of the list above. "2=4" and "x=1" hold an equals sign but do not start with it,
    // "1/2 jabłka" and "1/2/3/4" only begin like a date, 15 digits are kept where 17 are not, and
    // "TRUE" is kept where "true" is changed.
    const std::vector<std::string> kept{"",
                                        "plain",
                                        "12",
                                        "-5",
                                        "0",
                                        "0.5",
                                        "-0.25",
                                        "123456789012345",
                                        "TRUE",
                                        "FALSE",
                                        "Ile to 1/2?",
                                        "1/2 jabłka",
                                        "2=4",
                                        "12:30 w południe",
                                        "a\nb",
                                        "a\tb",
                                        "#N/A to skrót",
                                        "x=1",
                                        "1/2/3/4",
                                        "12345/1"};
    for (const std::string& text : changed) {
        EXPECT_TRUE(changedAnywhere(text, SpreadsheetFile::Csv)) << text;
    }
    for (const std::string& text : kept) {
        EXPECT_FALSE(changedAnywhere(text, SpreadsheetFile::Csv)) << text;
    }
    // A text cell keeps all of them but a carriage return.
    for (const std::string& text : changed) {
        // The expected value is worked out for each text: true for "a\rb" alone, false for the
        // others, the text with a NUL among them.
        EXPECT_EQ(changedAnywhere(text, SpreadsheetFile::Xlsx),
                  text.find('\r') != std::string::npos)
            << text;
    }
}

// The texts of typed_texts.tsv, each with what a spreadsheet makes of it in en-US and in
// pl-PL ("-": it is kept): the same texts that the Calc test has LibreOffice open in both
// locales (spreadsheet/calc_round_trip.py).
struct TypedText {
    std::string text;
    std::string enUs;
    std::string plPl;
};

// Reads the table anew at each call. A file that cannot be opened gives an empty list and no
// error, so a caller that loops over the result has to check its size first or it would pass
// without testing a thing.
std::vector<TypedText> typedTexts() {
    std::ifstream file(QBANK_TYPED_TEXTS, std::ios::binary);
    std::vector<TypedText> texts;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        TypedText text;
        // Tabs part the three fields, so a text in the table can hold neither a tab nor a line
        // feed. A line with fewer fields leaves the later ones empty, which matches neither a kind
        // nor "-".
        std::getline(fields, text.text, '\t');
        std::getline(fields, text.enUs, '\t');
        std::getline(fields, text.plPl, '\t');
        texts.push_back(text);
    }
    return texts;
}

// Gives the answer in the words of the table: the `what` of the first change that applies in the
// locale, or "-" if there is none, so the result can be compared directly with a column of
// TypedText.
std::string changeIn(std::string_view text, SpreadsheetLocale locale) {
    for (const SpreadsheetChange& change : spreadsheetChanges(text, SpreadsheetFile::Csv)) {
        // `locales` is a set of bits, one for each locale, so a single change may count for both
        // en-US and pl-PL.
        if ((change.locales & localeBit(locale)) != 0) {
            return std::string(spreadsheetChangeKinds()[change.kind].what);
        }
    }
    return "-";
}

TEST(SpreadsheetTextTest, EachTypedTextChangesByOneKindInEachLocale) {
    const std::vector<TypedText> texts = typedTexts();
    // An assertion rather than an expectation: with a missing or cut table the loop below would
    // have little or nothing to compare.
    ASSERT_GT(texts.size(), 200U) << QBANK_TYPED_TEXTS;
    std::size_t enUsOnly = 0;
    std::size_t plPlOnly = 0;
    for (const TypedText& text : texts) {
        EXPECT_EQ(changeIn(text.text, SpreadsheetLocale::EnUs), text.enUs)
            << "'" << text.text << "'";
        EXPECT_EQ(changeIn(text.text, SpreadsheetLocale::PlPl), text.plPl)
            << "'" << text.text << "'";
        // Counts the texts that change in one locale and are kept in the other. A text with "-"
        // for en-US and a kind for pl-PL raises plPlOnly; one that changes in both, or in neither,
        // raises no counter.
        enUsOnly += text.enUs != "-" && text.plPl == "-" ? 1 : 0;
        plPlOnly += text.enUs == "-" && text.plPl != "-" ? 1 : 0;
    }
    // The locales differ, both ways.
    EXPECT_GT(enUsOnly, 20U);
    EXPECT_GT(plPlOnly, 20U);
}

TEST(SpreadsheetTextTest, EveryKindIsSomeTypedTextsAndEachLocaleIsNamed) {
    // One flag for each kind, as `kind` is an index into spreadsheetChangeKinds().
    std::vector<bool> seen(spreadsheetChangeKinds().size());
    for (const TypedText& text : typedTexts()) {
        for (const SpreadsheetChange& change :
             spreadsheetChanges(text.text, SpreadsheetFile::Csv)) {
            seen[change.kind] = true;
        }
    }
    // Only kinds marked byLocale must turn up in the table. Whoever adds such a kind has to add a
    // text that shows it, or this loop fails and prints the kind's `what`.
    for (std::size_t kind = 0; kind < seen.size(); ++kind) {
        // A carriage return, a NUL and an error value are tried above and below.
        EXPECT_TRUE(seen[kind] || !spreadsheetChangeKinds()[kind].byLocale)
            << spreadsheetChangeKinds()[kind].what;
    }
    EXPECT_EQ(localeSetName(localeBit(SpreadsheetLocale::EnUs)), "en-US");
    EXPECT_EQ(
        localeSetName(localeBit(SpreadsheetLocale::EnUs) | localeBit(SpreadsheetLocale::PlPl)),
        "en-US and pl-PL");
}

// The whole numbers run from 25569 to 73050, both ends included: 25568 and 73051 are refused, and
// so are numbers of four or six digits. The exponent form passes with a point or a comma and with
// two or three exponent digits, but not without the plus sign or with a short mantissa such as
// 1.5E+16.
TEST(SpreadsheetTextTest, TextsASpreadsheetLeavesInPlaceOfOthers) {
    for (const char* text :
         {"46024", "25569", "73050", "1.23456789012346E+16", "1,23456789012346E+016"}) {
        EXPECT_TRUE(spreadsheetLookAlike(text)) << text;
    }
    for (const char* text : {"12000", "25568", "73051", "460240", "4602", "1.5E+16", "1E+16",
                             "1.23456789012346E16", "46024 zł", ""}) {
        EXPECT_FALSE(spreadsheetLookAlike(text)) << text;
    }
    // The result is more than a yes or no: the two kinds of look-alike must give different values.
    EXPECT_NE(spreadsheetLookAlike("46024"), spreadsheetLookAlike("1.23456789012346E+16"));
}

// The whole text has to match, case included. "#n/a", a leading blank and "#DIV/0" without its
// exclamation mark are refused. After "Err:" exactly three digits are needed: "Err:000" passes,
// while "Err:50", "Err:5090" and "Err:50a" do not.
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
