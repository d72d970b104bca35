// The pure parts under export and import: the Windows-1250 table both ways, the CSV and
// JSON readers, and the record <-> row conversion with its raw field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "qbank/csv_text.h"
#include "qbank/json_reader.h"
#include "qbank/question_file.h"
#include "qbank/record_row.h"
#include "qbank/windows1250.h"

namespace qbank {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

template <class Case>
std::string caseLabel(const ::testing::TestParamInfo<Case>& info) {
    return info.param.label;
}

// --- Windows-1250 -------------------------------------------------------------------------

TEST(Windows1250Table, EveryByteDecodesAndEncodesBackToItself) {
    std::set<char32_t> characters;
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const std::string utf8 = utf8FromWindows1250Exactly(byte);
        const Windows1250Encoding back = windows1250FromUtf8(utf8);
        EXPECT_EQ(back.failure, Windows1250Encoding::Failure::None) << value;
        EXPECT_EQ(back.bytes, byte) << value;
        characters.insert(windows1250Character(static_cast<std::uint8_t>(value)));
    }
    EXPECT_EQ(characters.size(), 256u);  // no two bytes share a character
}

struct CharacterCase {
    std::uint8_t byte;
    char32_t character;
};

class Windows1250CharacterTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(Windows1250CharacterTest, MapsTheByteToTheCharacterAndBack) {
    EXPECT_EQ(windows1250Character(GetParam().byte), GetParam().character);
    EXPECT_EQ(windows1250Byte(GetParam().character), GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Windows1250CharacterTest,
    ::testing::Values(
        CharacterCase{0x00, U'\0'}, CharacterCase{0x41, U'A'}, CharacterCase{0x7F, U'\x7F'},
        CharacterCase{0x80, U'€'}, CharacterCase{0x8C, U'Ś'}, CharacterCase{0x9F, U'ź'},
        CharacterCase{0xA5, U'Ą'}, CharacterCase{0xB9, U'ą'}, CharacterCase{0xA3, U'Ł'},
        CharacterCase{0xBF, U'ż'}, CharacterCase{0xFF, U'˙'},
        // The undefined bytes stand for the C1 control of their own value.
        CharacterCase{0x81, U'\x81'}, CharacterCase{0x83, U'\x83'}, CharacterCase{0x88, U'\x88'},
        CharacterCase{0x90, U'\x90'}, CharacterCase{0x98, U'\x98'}));

TEST(Windows1250Table, DisplayMarksUndefinedBytesButExportKeepsThem) {
    EXPECT_EQ(utf8FromWindows1250("a\x81"), "a\uFFFD");
    EXPECT_EQ(utf8FromWindows1250Exactly("a\x81"), "a\xC2\x81");
}

struct EncodingCase {
    std::string label;
    std::string utf8;
    Windows1250Encoding::Failure failure;
    std::size_t characterNumber;
    char32_t character;
};

void PrintTo(const EncodingCase& value, std::ostream* out) {
    *out << value.label;
}

class Windows1250EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Windows1250EncodingTest, RefusesAtTheFirstCharacterItCannotHold) {
    const Windows1250Encoding result = windows1250FromUtf8(GetParam().utf8);
    EXPECT_EQ(result.failure, GetParam().failure);
    EXPECT_EQ(result.characterNumber, GetParam().characterNumber);
    EXPECT_EQ(result.character, GetParam().character);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Windows1250EncodingTest,
    ::testing::Values(
        EncodingCase{"Polish", "Zażółć", Windows1250Encoding::Failure::None, 0, 0},
        EncodingCase{"Chinese", "ab中", Windows1250Encoding::Failure::Unmapped, 3, U'中'},
        EncodingCase{"CyrillicAfterPolish", "żЖ", Windows1250Encoding::Failure::Unmapped, 2, U'Ж'},
        // U+0080 is no byte of the table: 0x80 is the euro sign.
        EncodingCase{"C1NotInTable", "\xC2\x80", Windows1250Encoding::Failure::Unmapped, 1,
                     U'\x80'},
        EncodingCase{"Emoji", "\xF0\x9F\x98\x80", Windows1250Encoding::Failure::Unmapped, 1,
                     U'\U0001F600'},
        EncodingCase{"Latin1Byte", "caf\xE9", Windows1250Encoding::Failure::InvalidUtf8, 4, 0},
        EncodingCase{"CutSequence", "a\xC5", Windows1250Encoding::Failure::InvalidUtf8, 2, 0},
        EncodingCase{"Overlong", "\xC0\xAF", Windows1250Encoding::Failure::InvalidUtf8, 1, 0},
        EncodingCase{"Surrogate", "\xED\xA0\x80", Windows1250Encoding::Failure::InvalidUtf8, 1, 0}),
    caseLabel<EncodingCase>);

// --- CSV ----------------------------------------------------------------------------------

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

void PrintTo(const CsvCase& value, std::ostream* out) {
    *out << value.label;
}

class CsvReadTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReadTest, ReadsTheFields) {
    const CsvDocument document = parseCsv(GetParam().input);
    ASSERT_FALSE(document.error) << document.error->message;
    EXPECT_EQ(texts(document), GetParam().rows);
}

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
        CsvCase{"EmptyFields", ",,\r\n\"\",x", Rows{{"", "", ""}, {"", "x"}}},
        CsvCase{"EmptyLine", "a\r\n\r\nb", Rows{{"a"}, {""}, {"b"}}}, CsvCase{"Empty", "", Rows{}}),
    caseLabel<CsvCase>);

// A text that a reader refuses, and where and what it says.
struct RefusalCase {
    std::string label;
    std::string input;
    std::size_t line;
    std::size_t column;
    std::string message;
};

void PrintTo(const RefusalCase& value, std::ostream* out) {
    *out << value.label;
}

class CsvErrorTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CsvErrorTest, SaysWhereAndWhat) {
    const CsvDocument document = parseCsv(GetParam().input);
    ASSERT_TRUE(document.error);
    EXPECT_EQ(document.error->line, GetParam().line);
    EXPECT_EQ(document.error->column, GetParam().column);
    EXPECT_THAT(document.error->message, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvErrorTest,
    ::testing::Values(RefusalCase{"UnclosedQuote", "a,b\r\nc,\"d\r\ne", 2, 3, "not closed"},
                      RefusalCase{"TextAfterClosingQuote", "\"ab\"c,d", 1, 5, "closing quote"},
                      RefusalCase{"QuoteInUnquotedField", "ab\"c", 1, 3, "does not start with one"},
                      RefusalCase{"LoneCarriageReturn", "a\rb", 1, 2, "carriage return"},
                      // Columns count characters, not bytes.
                      RefusalCase{"ColumnInCharacters", "żółć,x\"", 1, 7,
                                  "does not start with one"}),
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
    CsvLimits limits;
    limits.rows = 2;
    limits.fieldsPerRow = 2;
    const CsvDocument document = parseCsv("a,b,c,d\r\ne\r\nf\r\n", limits);
    ASSERT_EQ(document.rows.size(), 2u);
    EXPECT_EQ(document.rows[0].fieldCount, 4u);
    EXPECT_EQ(document.rows[0].fields.size(), 2u);
    EXPECT_TRUE(document.moreRows);
}

TEST(CsvWrite, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(csvField("plain text"), "plain text");
    EXPECT_EQ(csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(csvField("cr\r"), "\"cr\r\"");
    EXPECT_EQ(csvField(""), "");
}

// --- JSON ---------------------------------------------------------------------------------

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
    EXPECT_FALSE(parseJson("[1,2,3]", 64, 4).error);
    const JsonDocument document = parseJson("[1,2,3,4]", 64, 4);
    ASSERT_TRUE(document.error);
    EXPECT_EQ(document.error->column, 8u);
    EXPECT_EQ(document.error->message, "too many values");
}

TEST(JsonRead, KeepsNulAndControlEscapes) {
    const JsonDocument document = parseJson("\"a\\u0000b\\u001f\\\"\\\\\\/\\b\\f\\r\\t\"");
    ASSERT_FALSE(document.error);
    EXPECT_EQ(document.value->text, std::string("a\0b\x1f\"\\/\b\f\r\t", 11));
}

class JsonErrorTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(JsonErrorTest, SaysWhereAndWhat) {
    const JsonDocument document = parseJson(GetParam().input);
    ASSERT_TRUE(document.error);
    EXPECT_FALSE(document.value);
    EXPECT_EQ(document.error->line, GetParam().line);
    EXPECT_EQ(document.error->column, GetParam().column);
    EXPECT_THAT(document.error->message, HasSubstr(GetParam().message));
}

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

// --- record <-> row -----------------------------------------------------------------------

bank::QuestionRecord randomRecord(std::mt19937& random) {
    bank::QuestionRecord record;
    for (std::uint8_t& byte : record.bytes()) {
        byte = static_cast<std::uint8_t>(random());
    }
    record.bytes()[8] = static_cast<std::uint8_t>(random() % 151);
    for (const std::size_t offset : {159u, 185u, 211u, 237u}) {
        record.bytes()[offset] = static_cast<std::uint8_t>(random() % 26);
    }
    return record;
}

TEST(RecordRow, RandomRecordsComeBackByteForByte) {
    std::mt19937 random(20261213);
    for (int i = 0; i < 2000; ++i) {
        const bank::QuestionRecord record = randomRecord(random);
        ASSERT_TRUE(recordProblems(record).empty());
        std::vector<FieldProblem> problems;
        const bank::QuestionRecord back = recordFromRow(rowFromRecord(record), problems);
        ASSERT_TRUE(problems.empty()) << problems.front().message;
        ASSERT_EQ(back.bytes(), record.bytes()) << i;
    }
}

TEST(RecordRow, ARowOfAPlainRecord) {
    bank::QuestionRecord record;
    record.setStatus(65535);
    record.setNumber(4294967295u);
    record.setText(bank::record_field::QuestionText, "Pyt\xB9nie");
    record.setText(bank::record_field::AnswerText4, "\x81");
    record.setExtra(7);
    record.setAvailable(255);

    const RecordRow row = rowFromRecord(record);

    EXPECT_THAT(row.values, ElementsAre("65535", "4294967295", "Pytąnie", "", "", "", "\xC2\x81",
                                        "7", "255", ""));
}

TEST(RecordRow, RawNamesTheBytesOfNoFieldByOffset) {
    bank::QuestionRecord record;
    record.bytes()[2] = 0x0A;  // gap
    record.setText(bank::record_field::QuestionText, "ab");
    record.bytes()[11] = 0x01;  // beyond the question's 2 characters
    record.bytes()[13] = 0xFF;
    record.bytes()[263] = 0x80;  // second gap
    record.bytes()[279] = 0x10;  // end of the tail

    EXPECT_EQ(rowFromRecord(record)[RowField::Raw], "2=0a 11=0100ff 263=80 279=10");
}

TEST(RecordRow, ALengthAboveTheCapacityIsAProblemOfTheRecord) {
    bank::QuestionRecord record;
    record.setTextLength(bank::record_field::QuestionText, 151);
    record.setTextLength(bank::record_field::AnswerText3, 255);

    EXPECT_THAT(recordProblems(record),
                ElementsAre("question: length byte 151 is above the field's capacity of 150",
                            "answer3: length byte 255 is above the field's capacity of 25"));
}

RecordRow plainRow() {
    RecordRow row;
    row[RowField::Status] = "1";
    row[RowField::Number] = "1";
    row[RowField::Question] = "ab";
    row[RowField::Extra] = "0";
    row[RowField::Available] = "0";
    return row;
}

struct RowCase {
    std::string label;
    RowField field;
    std::string value;
    std::string message;  // empty: accepted
};

void PrintTo(const RowCase& value, std::ostream* out) {
    *out << value.label;
}

class RowValueTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowValueTest, AcceptsExactlyWhatExportCanWrite) {
    RecordRow row = plainRow();
    row[GetParam().field] = GetParam().value;
    std::vector<FieldProblem> problems;
    recordFromRow(row, problems);
    if (GetParam().message.empty()) {
        EXPECT_TRUE(problems.empty()) << problems.front().message;
        return;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, GetParam().field);
    EXPECT_EQ(problems[0].message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowValueTest,
    ::testing::Values(
        RowCase{"StatusMax", RowField::Status, "65535", ""},
        RowCase{"StatusTooBig", RowField::Status, "65536",
                "'65536' is not a whole number from 0 to 65535"},
        RowCase{"StatusNegative", RowField::Status, "-1",
                "'-1' is not a whole number from 0 to 65535"},
        RowCase{"StatusEmpty", RowField::Status, "", "empty is not a whole number from 0 to 65535"},
        RowCase{"StatusFraction", RowField::Status, "1.0",
                "'1.0' is not a whole number from 0 to 65535"},
        RowCase{"StatusBlank", RowField::Status, " 1",
                "' 1' is not a whole number from 0 to 65535"},
        RowCase{"NumberMax", RowField::Number, "4294967295", ""},
        RowCase{"NumberTooBig", RowField::Number, "4294967296",
                "'4294967296' is not a whole number from 0 to 4294967295"},
        RowCase{"NumberHuge", RowField::Number, "99999999999999999999999",
                "'99999999999999999999999' is not a whole number from 0 to 4294967295"},
        RowCase{"ExtraExponent", RowField::Extra, "1e3",
                "'1e3' is not a whole number from 0 to 65535"},
        RowCase{"AvailableMax", RowField::Available, "255", ""},
        RowCase{"AvailableTooBig", RowField::Available, "256",
                "'256' is not a whole number from 0 to 255"},
        RowCase{"QuestionFull", RowField::Question, std::string(150, 'q'), ""},
        RowCase{"QuestionTooLong", RowField::Question, std::string(151, 'q'),
                "151 characters, but the field holds 150"},
        RowCase{"PolishAnswerFull", RowField::Answer2, "ż" + std::string(24, 'a'), ""},
        RowCase{"AnswerTooLong", RowField::Answer2, "ż" + std::string(25, 'a'),
                "26 characters, but the field holds 25"},
        RowCase{"NotInWindows1250", RowField::Answer1, "x中",
                "character 2 (U+4E2D '中') is not in Windows-1250"},
        RowCase{"ControlNotInWindows1250", RowField::Answer1, "\xC2\x80",
                "character 1 (U+0080) is not in Windows-1250"},
        RowCase{"InvalidUtf8", RowField::Answer3, "ab\xFF", "character 3 is not valid UTF-8"},
        RowCase{"RawRuns", RowField::Raw, "2=0a0b 20=ff 263=01 267=00000000000000000000000001", ""},
        RowCase{"RawUpperCaseHex", RowField::Raw, "2=0A", ""},
        RowCase{"RawNoEquals", RowField::Raw, "2:0a",
                "run 1 '2:0a': not OFFSET=HEX (runs are separated by single blanks)"},
        RowCase{"RawOddHex", RowField::Raw, "2=0a0",
                "run 1 '2=0a0': the bytes are not pairs of hexadecimal digits"},
        RowCase{"RawNotHex", RowField::Raw, "267=zz",
                "run 1 '267=zz': the bytes are not pairs of hexadecimal digits"},
        RowCase{"RawEmptyBytes", RowField::Raw,
                "2=", "run 1 '2=': the bytes are not pairs of hexadecimal digits"},
        RowCase{"RawBadOffset", RowField::Raw, "x=00",
                "run 1 'x=00': the offset is not a whole number from 0 to 279"},
        RowCase{"RawOffsetTooBig", RowField::Raw, "280=00",
                "run 1 '280=00': the offset is not a whole number from 0 to 279"},
        RowCase{"RawPastTheEnd", RowField::Raw, "279=0000",
                "run 1 '279=0000': it reaches past byte 279"},
        RowCase{"RawOnAField", RowField::Raw, "2=000000",
                "run 1 '2=000000': byte 4 belongs to a field (or to a text within its length)"},
        // The question "ab" takes bytes 9 and 10; 11 on are raw.
        RowCase{"RawInsideAText", RowField::Raw, "10=00",
                "run 1 '10=00': byte 10 belongs to a field (or to a text within its length)"},
        RowCase{"RawOnALengthByte", RowField::Raw, "159=00",
                "run 1 '159=00': byte 159 belongs to a field (or to a text within its length)"},
        RowCase{"RawDescending", RowField::Raw, "263=01 2=01",
                "run 2 '2=01': runs must be in ascending order without overlap"},
        RowCase{"RawOverlap", RowField::Raw, "2=0101 3=01",
                "run 2 '3=01': runs must be in ascending order without overlap"},
        RowCase{"RawDoubleBlank", RowField::Raw, "2=01  263=01",
                "run 2 '': not OFFSET=HEX (runs are separated by single blanks)"},
        RowCase{"RawTrailingBlank", RowField::Raw, "2=01 ",
                "run 2 '': not OFFSET=HEX (runs are separated by single blanks)"}),
    caseLabel<RowCase>);

TEST(RecordRow, EveryProblemOfARowIsReported) {
    RecordRow row = plainRow();
    row[RowField::Status] = "x";
    row[RowField::Answer4] = std::string(26, 'a');
    row[RowField::Raw] = "5=00";
    std::vector<FieldProblem> problems;
    recordFromRow(row, problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].field, RowField::Status);
    EXPECT_EQ(problems[1].field, RowField::Answer4);
    EXPECT_EQ(problems[2].field, RowField::Raw);
}

// --- whole files --------------------------------------------------------------------------

TEST(QuestionFile, ProblemsNameLineColumnRecordAndField) {
    const std::string csv =
        "status,number,question,answer1,answer2,answer3,answer4,extra,available,raw\r\n"
        "1,1,ok,,,,,0,0,\r\n"
        "1,2,\"two\nlines\",,,,,70000,0,\r\n"
        "1,3,x\r\n";
    const ImportedQuestions imported = readQuestionFile(csv, QuestionFormat::Csv);
    std::vector<std::string> messages;
    for (const ImportProblem& problem : imported.problems) {
        messages.push_back(describeProblem("q.csv", problem));
    }
    EXPECT_THAT(messages,
                ElementsAre("q.csv:4:12: record 2, extra: '70000' is not a whole number from 0 "
                            "to 65535",
                            "q.csv:5: record 3: 3 fields, but 10 columns are expected"));
}

TEST(QuestionFile, WrittenFilesReadBackToTheSameRecords) {
    std::mt19937 random(7);
    std::vector<bank::QuestionRecord> records;
    std::vector<RecordRow> rows;
    for (int i = 0; i < 300; ++i) {
        records.push_back(randomRecord(random));
        rows.push_back(rowFromRecord(records.back()));
    }
    for (const QuestionFormat format : {QuestionFormat::Csv, QuestionFormat::Json}) {
        const std::string text = format == QuestionFormat::Csv
                                     ? writeQuestionCsv(rows)
                                     : writeQuestionJson(rows, "dane100.dat");
        const ImportedQuestions imported = readQuestionFile(text, format);
        ASSERT_TRUE(imported.problems.empty()) << imported.problems.front().message;
        EXPECT_EQ(imported.records, records);
    }
}

// Any bytes at all: the readers must neither crash nor read outside them (the sanitizer
// build checks the second). A quick stand-in for the fuzzer: random bytes and random cuts and
// changes of valid files.
TEST(QuestionFile, ReadersTakeAnyBytes) {
    std::mt19937 random(99);
    std::vector<RecordRow> rows;
    for (int i = 0; i < 3; ++i) {
        bank::QuestionRecord record;
        record.setText(bank::record_field::QuestionText, "a,\"b\"\nc");
        record.bytes()[270] = 5;
        rows.push_back(rowFromRecord(record));
    }
    const std::array<std::string, 2> seeds{writeQuestionCsv(rows),
                                           writeQuestionJson(rows, "dane100.dat")};
    std::size_t read = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string input = seeds[static_cast<std::size_t>(i) % 2];
        if (i % 3 == 0) {
            input.resize(random() % (input.size() + 1));
        }
        for (int change = 0; change < 1 + i % 4; ++change) {
            if (!input.empty()) {
                input[random() % input.size()] = static_cast<char>(random());
            }
        }
        if (i % 5 == 0) {
            input.assign(random() % 64, '\0');
            for (char& c : input) {
                c = static_cast<char>(random());
            }
        }
        for (const QuestionFormat format : {QuestionFormat::Csv, QuestionFormat::Json}) {
            const ImportedQuestions imported = readQuestionFile(input, format);
            read += imported.records.size();
        }
    }
    EXPECT_GT(read, 0u);  // some changed files were still read
}

}  // namespace
}  // namespace qbank
