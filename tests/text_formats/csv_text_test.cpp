// The CSV reader and writer: fields as spreadsheet programs write them, and every refusal
// with its line and column.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "text_formats/csv_text.h"

#include "text_format_cases.h"

namespace text_formats::test {
namespace {

using ::testing::HasSubstr;

// Feeds literal CSV text to parseCsv and compares the fields, or the refusal, with what each table
// entry expects; csvField is then checked for the writing side. The function here reduces a
// document to its field strings, so that a table can state a whole file as nested lists. That
// drops lines, columns, fieldCount and moreRows, which therefore have tests of their own. The
// suites name their instances through caseLabel, and gtest takes only unique labels of letters,
// digits and underscores.
std::vector<std::vector<std::string>> texts(const CsvDocument& document) {
    std::vector<std::vector<std::string>> rows;
    for (const CsvRow& row : document.rows) {
        rows.emplace_back();
        for (const CsvField& field : row.fields) {
            rows.back().push_back(field.text);
        }
    }
    return rows;
}

using Rows = std::vector<std::vector<std::string>>;

struct CsvCase {
    std::string label;
    std::string input;
    Rows rows;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CsvCase.
// Without it a failing case would be printed as raw bytes instead of its label.
void PrintTo(const CsvCase& value, std::ostream* out) {
    *out << value.label;
}

class CsvReadTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReadTest, ReadsTheFields) {
    const CsvDocument document = parseCsv(GetParam().input);
    // The streamed message is evaluated only when the assertion fails, and an error is then
    // present to be dereferenced.
    ASSERT_FALSE(document.error) << document.error->message;
    EXPECT_EQ(texts(document), GetParam().rows);
}

// In DoubledQuotes the second field is four quotes: one opens, a doubled pair gives one quote, and
// one closes. In ByteOrderMark the hex escape \xBF ends at the "s" because that is no hex digit; a
// text beginning with a to f would need its literal split there.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReadTest,
    ::testing::Values(
        CsvCase{"Plain", "a,b\r\nc,d\r\n", Rows{{"a", "b"}, {"c", "d"}}},
        CsvCase{"LineFeedsOnly", "a,b\nc,d", Rows{{"a", "b"}, {"c", "d"}}},
        CsvCase{"NoLastLineEnd", "a,b\r\nc,d", Rows{{"a", "b"}, {"c", "d"}}},
        CsvCase{"ByteOrderMark", "\xEF\xBB\xBFstatus,x\r\n", Rows{{"status", "x"}}},
        CsvCase{"QuotedComma", "\"a,b\",c", Rows{{"a,b", "c"}}},
        CsvCase{"DoubledQuotes", "\"say \"\"hi\"\"\",\"\"\"\"", Rows{{"say \"hi\"", "\""}}},
        // Line breaks inside quotes are kept exactly: a CR stays, CRLF is not made LF.
        CsvCase{"LineBreaksInQuotes", "\"1\n2\r\n3\r4\",x\r\n", Rows{{"1\n2\r\n3\r4", "x"}}},
        CsvCase{"EmptyFields", "a,,\r\n\"\",x", Rows{{"a", "", ""}, {"", "x"}}},
        // Blank rows are no rows: empty lines, and a spreadsheet's empty rows (separators alone).
        CsvCase{"EmptyLine", "a\r\n\r\nb\n\n", Rows{{"a"}, {"b"}}},
        CsvCase{"SeparatorsAlone", ",,\r\na\r\n,,,\r\n", Rows{{"a"}}},
        CsvCase{"QuotedEmptyIsARow", "\"\",\r\n", Rows{{"", ""}}}, CsvCase{"Empty", "", Rows{}}),
    caseLabel<CsvCase>);

class CsvErrorTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CsvErrorTest, SaysWhereAndWhat) {
    const CsvDocument document = parseCsv(GetParam().input);
    // This must be an ASSERT: the lines below dereference the error, which an EXPECT would let
    // them do while it is empty.
    ASSERT_TRUE(document.error);
    EXPECT_EQ(document.error->line, GetParam().line);
    EXPECT_EQ(document.error->column, GetParam().column);
    EXPECT_THAT(document.error->message, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvErrorTest,
    ::testing::Values(
        RefusalCase{"UnclosedQuote", "a,b\r\nc,\"d\r\ne", 2, 3, "not closed"},
        RefusalCase{"TextAfterClosingQuote", "\"ab\"c,d", 1, 5, "closing quote"},
        RefusalCase{"QuoteInUnquotedField", "ab\"c", 1, 3, "does not start with one"},
        RefusalCase{"LoneCarriageReturn", "a\rb", 1, 2, "carriage return"},
        RefusalCase{"ErrorAfterBlankLines", "a\r\n\r\n,\r\nb\"", 4, 2, "does not start with one"},
        // Columns count characters, not bytes.
        RefusalCase{"ColumnInCharacters", "żółć,x\"", 1, 7, "does not start with one"}),
    caseLabel<RefusalCase>);

TEST(CsvRead, FieldsKnowTheirLineAndColumn) {
    const CsvDocument document = parseCsv("a,\"b\nc\",dd\r\nż,e");
    ASSERT_FALSE(document.error);
    ASSERT_EQ(document.rows.size(), 2u);
    EXPECT_EQ(document.rows[0].line, 1u);
    EXPECT_EQ(document.rows[0].fields[2].line, 2u);
    EXPECT_EQ(document.rows[0].fields[2].column, 4u);
    EXPECT_EQ(document.rows[1].line, 3u);
    EXPECT_EQ(document.rows[1].fields[1].column, 3u);
}

TEST(CsvRead, LimitsKeepRowsAndFieldsButCountThemAll) {
    // Row one has four fields, of which two are kept while fieldCount still says 4. The third row
    // is dropped and leaves its trace in moreRows.
    CsvLimits limits;
    limits.rows = 2;
    limits.fieldsPerRow = 2;
    const CsvDocument document = parseCsv("a,b,c,d\r\ne\r\nf\r\n", limits);
    ASSERT_EQ(document.rows.size(), 2u);
    EXPECT_EQ(document.rows[0].fieldCount, 4u);
    EXPECT_EQ(document.rows[0].fields.size(), 2u);
    EXPECT_TRUE(document.moreRows);
}

TEST(CsvRead, BlankRowsDoNotCountTowardTheLimit) {
    CsvLimits limits;
    limits.rows = 2;
    // Exactly two rows hold data, so the limit is reached but not passed. The blank line after "b"
    // must not set moreRows.
    const CsvDocument full = parseCsv("a\r\n\r\n,,\r\nb\r\n\r\n", limits);
    EXPECT_EQ(full.rows.size(), 2u);
    EXPECT_FALSE(full.moreRows);
    // A field that is not empty beyond those kept makes the row no blank one.
    limits.fieldsPerRow = 1;
    EXPECT_EQ(parseCsv(",,x\r\n", limits).rows.size(), 1u);
}

struct SeparatorCase {
    std::string label;
    char separator;
    std::string input;
    Rows rows;
};

void PrintTo(const SeparatorCase& value, std::ostream* out) {
    *out << value.label;
}

class CsvSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(CsvSeparatorTest, SplitsAtTheSeparatorOnly) {
    // The empty braces stand for default limits; they are needed to reach the separator argument.
    const CsvDocument document = parseCsv(GetParam().input, {}, GetParam().separator);
    ASSERT_FALSE(document.error) << document.error->message;
    EXPECT_EQ(texts(document), GetParam().rows);
}

// With another separator the comma is ordinary text, so "d,e" needs no quotes. Blank rows follow
// the chosen separator too: ";;" and a lone tab give no row.
INSTANTIATE_TEST_SUITE_P(Cases, CsvSeparatorTest,
                         ::testing::Values(SeparatorCase{"Semicolon", ';',
                                                         "a;\"b;c\";d,e\r\n;;\r\n",
                                                         Rows{{"a", "b;c", "d,e"}}},
                                           SeparatorCase{"Tab", '\t', "a\tb c\t\"d\te\"\r\n\t\r\n",
                                                         Rows{{"a", "b c", "d\te"}}}),
                         caseLabel<SeparatorCase>);

// A separator, a quote, a line feed or a carriage return each force quotes on their own; inner
// quotes are doubled and line breaks stay as they are.
TEST(CsvWrite, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(csvField("plain text"), "plain text");
    EXPECT_EQ(csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(csvField("cr\r"), "\"cr\r\"");
    EXPECT_EQ(csvField(""), "");
}

}  // namespace
}  // namespace text_formats::test
