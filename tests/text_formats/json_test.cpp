// The JSON reader (values with their places, every refusal located) and JSON strings as
// written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "text_formats/json_reader.h"
#include "text_formats/json_text.h"

#include "text_format_cases.h"

namespace text_formats::test {
namespace {

using ::testing::HasSubstr;

// Runs parseJson over literal documents and jsonString over literal strings. Accepted documents
// are walked from document.value down through members and items; refused ones must give a line, a
// column and a message, and no value. The value is dereferenced, so a test has to assert first
// that there is no error. In the literals a doubled backslash reaches the parser as a JSON escape,
// while a single one is a raw byte made by the C++ compiler.
TEST(JsonRead, ReadsValuesWithTheirPlaces) {
    const JsonDocument document = parseJson(
        "\xEF\xBB\xBF{\"a\": [1, -2.5e3, \"x\\u0105\\ud83d\\ude00\\n\"],\n \"b\": "
        "true, \"c\": null, \"a\": false}");
    ASSERT_FALSE(document.error) << document.error->message;
    const JsonValue& top = *document.value;
    ASSERT_EQ(top.kind, JsonValue::Kind::Object);
    ASSERT_EQ(top.members.size(), 4u);  // the duplicate key is kept for the caller
    const JsonValue& array = top.members[0].value;
    ASSERT_EQ(array.items.size(), 3u);
    // A number keeps the spelling of the document: "-2.5e3" is not turned into -2500.
    EXPECT_EQ(array.items[0].text, "1");
    EXPECT_EQ(array.items[1].text, "-2.5e3");
    EXPECT_EQ(array.items[2].text, "x\xC4\x85\xF0\x9F\x98\x80\n");
    EXPECT_EQ(top.members[1].key, "b");
    EXPECT_TRUE(top.members[1].value.boolean);
    EXPECT_EQ(top.members[1].value.line, 2u);
    EXPECT_EQ(top.members[1].value.column, 7u);
    EXPECT_EQ(top.members[2].value.kind, JsonValue::Kind::Null);
    EXPECT_EQ(top.members[3].key, "a");
}

TEST(JsonRead, RefusesMoreValuesThanAllowed) {
    // The array counts as a value itself, so three items reach the limit of 4 exactly. With a
    // fourth item the refusal points at that item, in column 8.
    EXPECT_FALSE(parseJson("[1,2,3]", 64, 4).error);
    const JsonDocument document = parseJson("[1,2,3,4]", 64, 4);
    ASSERT_TRUE(document.error);
    EXPECT_EQ(document.error->column, 8u);
    EXPECT_EQ(document.error->message, "too many values");
}

TEST(JsonRead, KeepsNulAndControlEscapes) {
    const JsonDocument document = parseJson("\"a\\u0000b\\u001f\\\"\\\\\\/\\b\\f\\r\\t\"");
    ASSERT_FALSE(document.error);
    // The length 11 is needed because the text holds a NUL, at which a plain literal would end.
    EXPECT_EQ(document.value->text, std::string("a\0b\x1f\"\\/\b\f\r\t", 11));
}

class JsonErrorTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(JsonErrorTest, SaysWhereAndWhat) {
    const JsonDocument document = parseJson(GetParam().input);
    ASSERT_TRUE(document.error);
    // Nothing read before the error is handed out, so a caller cannot take half a document for a
    // whole one.
    EXPECT_FALSE(document.value);
    EXPECT_EQ(document.error->line, GetParam().line);
    EXPECT_EQ(document.error->column, GetParam().column);
    EXPECT_THAT(document.error->message, HasSubstr(GetParam().message));
}

// Input that ends too early is reported one column past its last character: "abc with its opening
// quote is four characters, so the place is column 5. A lone surrogate is noticed just after its
// escape, at column 8, where its partner should have begun. A misspelt word is reported at its
// first letter. In TooDeep the 65th bracket is the first one refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonErrorTest,
    ::testing::Values(RefusalCase{"Empty", "", 1, 1, "missing"},
                      RefusalCase{"TrailingComma", "[1,]", 1, 4, "not a JSON value"},
                      RefusalCase{"UnclosedArray", "[1,\n2", 2, 2, "not closed"},
                      RefusalCase{"UnclosedString", "\"abc", 1, 5, "not closed"},
                      RefusalCase{"SingleQuotes", "{'a':1}", 1, 2, "double quotes"},
                      RefusalCase{"MissingColon", "{\"a\" 1}", 1, 6, "':'"},
                      RefusalCase{"LeadingZero", "01", 1, 2, "start with 0"},
                      RefusalCase{"BareDot", "1.", 1, 3, "digit"},
                      RefusalCase{"Plus", "+1", 1, 1, "not a JSON value"},
                      RefusalCase{"RawControl", "\"a\tb\"", 1, 3, "control character"},
                      RefusalCase{"BadEscape", "\"\\x\"", 1, 3, "unknown escape"},
                      RefusalCase{"ShortUnicodeEscape", "\"\\u12\"", 1, 6, "four hexadecimal"},
                      RefusalCase{"LoneLowSurrogate", "\"\\udc00\"", 1, 8, "low surrogate"},
                      RefusalCase{"LoneHighSurrogate", "\"\\ud800x\"", 1, 8, "high surrogate"},
                      RefusalCase{"InvalidUtf8", "\"caf\xE9\"", 1, 5, "UTF-8"},
                      RefusalCase{"SecondValue", "{} {}", 1, 4, "more after"},
                      RefusalCase{"Misspelt", "tru", 1, 1, "not a JSON value"},
                      RefusalCase{"TooDeep", std::string(100, '[') + std::string(100, ']'), 1, 65,
                                  "nested too deeply"}),
    caseLabel<RefusalCase>);

// expected is the complete JSON string with its surrounding quotes, not just the escaped content.
struct TextCase {
    std::string label;
    std::string input;
    std::string expected;
};

void PrintTo(const TextCase& value, std::ostream* out) {
    *out << value.label;
}

class JsonStringTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonStringTest, QuotesAndEscapes) {
    EXPECT_EQ(jsonString(GetParam().input), GetParam().expected);
}

// Valid UTF-8 passes unescaped, while bytes that are not valid become U+FFFD: two for the overlong
// form, three for the encoded surrogate, so one for each byte there. Controls needs its length of
// 6 because of the NUL inside. The literal in StrayContinuation is split since "b" is a hex digit
// and would otherwise be drawn into the escape \x80.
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
    caseLabel<TextCase>);

}  // namespace
}  // namespace text_formats::test
