// The pure parts under export and import: the record <-> row conversion with its raw field,
// and the question files read and written (the text formats themselves: tests/text_formats).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "qbank/formats/question_file.h"
#include "qbank/formats/record_row.h"

namespace qbank {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Names each parameterised case after its label in the test output. GoogleTest needs these names
// to be unique within a suite, not empty, and made of ASCII letters, digits and underscores only,
// so a label must keep to that.
template <class Case>
std::string caseLabel(const ::testing::TestParamInfo<Case>& info) {
    return info.param.label;
}

// --- record <-> row -----------------------------------------------------------------------

bank::QuestionRecord randomRecord(std::mt19937& random) {
    bank::QuestionRecord record;
    // Fills the whole record, gaps and bytes beyond the texts included, so that the round trip has
    // to carry bytes that belong to no field.
    for (std::uint8_t& byte : record.bytes()) {
        byte = static_cast<std::uint8_t>(random());
    }
    // Length bytes have to stay within their field, or the record would be a faulty one that no
    // row can stand for. The remainder by 151 gives 0 to 150, the full range of the question.
    record.bytes()[8] = static_cast<std::uint8_t>(random() % 151);
    // The length bytes of the four answers. They lie 26 apart, one byte of length and 25 of text,
    // so the remainder by 26 covers 0 to 25.
    for (const std::size_t offset : {159u, 185u, 211u, 237u}) {
        record.bytes()[offset] = static_cast<std::uint8_t>(random() % 26);
    }
    return record;
}

TEST(RecordRow, RandomRecordsComeBackByteForByte) {
    // A fixed seed gives the same records on every run, so a failure at some index can be
    // repeated.
    std::mt19937 random(20261213);
    for (int i = 0; i < 2000; ++i) {
        const bank::QuestionRecord record = randomRecord(random);
        // Checks the generator before the conversion: a record with a length above its capacity
        // would make the comparison below meaningless.
        ASSERT_TRUE(recordProblems(record).empty());
        std::vector<FieldProblem> problems;
        const bank::QuestionRecord back = recordFromRow(rowFromRecord(record), problems);
        ASSERT_TRUE(problems.empty()) << problems.front().message;
        // All bytes are compared, not just the fields, since the raw column promises to keep the
        // rest. The index tells which record failed.
        ASSERT_EQ(back.bytes(), record.bytes()) << i;
    }
}

TEST(RecordRow, ARowOfAPlainRecord) {
    bank::QuestionRecord record;
    // The numeric fields get their largest values, which would show a conversion through a type
    // that is too narrow or signed.
    record.setStatus(65535);
    record.setNumber(4294967295u);
    record.setText(bank::record_field::QuestionText, "Pyt\xB9nie");
    // Windows-1250 assigns no character to 0x81. The row shows it as U+0081, in UTF-8 the bytes C2
    // 81, so that it can be turned back into the same byte.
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

    // The question's length byte is 8 and its "ab" takes 9 and 10, so leftovers start at 11. Byte
    // 12 is zero but lies between two set bytes and is written within their run, as 0100ff. Gap
    // bytes that are zero, such as 3, do not appear.
    EXPECT_EQ(rowFromRecord(record)[RowField::Raw], "2=0a 11=0100ff 263=80 279=10");
}

TEST(RecordRow, ALengthAboveTheCapacityIsAProblemOfTheRecord) {
    bank::QuestionRecord record;
    // Only the length byte is set, to one more than the question's 150; the other case takes the
    // largest value a byte can have.
    record.setTextLength(bank::record_field::QuestionText, 151);
    record.setTextLength(bank::record_field::AnswerText3, 255);

    EXPECT_THAT(recordProblems(record),
                ElementsAre("question: length byte 151 is above the field's capacity of 150",
                            "answer3: length byte 255 is above the field's capacity of 25"));
}

// A row that is accepted as it stands, so a test that changes one field knows where a problem
// comes from. The numeric fields have to be filled, since an empty one is refused; answers and raw
// may stay empty.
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

// GoogleTest finds this by argument-dependent lookup and prints the label where it would otherwise
// dump the contents of the case.
void PrintTo(const RowCase& value, std::ostream* out) {
    *out << value.label;
}

class RowValueTest : public ::testing::TestWithParam<RowCase> {};

// Puts one value into an otherwise valid row. An empty message in the case means that no problem
// may arise; any other must be the only problem and belong to the changed field.
TEST_P(RowValueTest, AcceptsExactlyWhatExportCanWrite) {
    RecordRow row = plainRow();
    row[GetParam().field] = GetParam().value;
    std::vector<FieldProblem> problems;
    recordFromRow(row, problems);
    if (GetParam().message.empty()) {
        // The streamed part is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front().message;
        return;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, GetParam().field);
    EXPECT_EQ(problems[0].message, GetParam().message);
}

// Capacity counts characters, not UTF-8 bytes: "ż" and 24 letters are 26 bytes but fit the 25 of
// an answer. Raw offsets are checked against the whole run: 279=0000 starts on the last byte and
// needs one more, and 2=000000 covers 2, 3 and 4, where 4 is a field's. A doubled or trailing
// blank counts as an empty second run.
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
        // The question "ab" takes bytes 9 and 10; 11 on are raw. A run inside it is what was
        // left beyond a shorter text: the text wins (see LongerTextWinsOverLeftovers).
        RowCase{"RawInsideAText", RowField::Raw, "10=00", ""},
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

TEST(RecordRow, ALongerTextWinsOverTheLeftoversItNowCovers) {
    // Exported with the question "ab": leftovers at 11, 12 and 14, beyond its end. Edited to
    // "abcd", which takes bytes 9 to 12.
    RecordRow row = plainRow();
    row[RowField::Question] = "abcd";
    // The first run covers bytes 11 and 12, both now inside the longer text; the one at 14 lies
    // beyond its end, and 263 is in a gap.
    row[RowField::Raw] = "11=0102 14=ff 263=07";
    std::vector<FieldProblem> problems;
    std::size_t replaced = 0;

    const bank::QuestionRecord record = recordFromRow(row, problems, &replaced);

    EXPECT_TRUE(problems.empty()) << problems.front().message;
    // Counts bytes and not runs: one run was overruled, but it held two bytes.
    EXPECT_EQ(replaced, 2u);
    EXPECT_EQ(record.text(bank::record_field::QuestionText), "abcd");
    // No run names byte 13 and the text ends at 12, so it stays zero.
    EXPECT_EQ(record.bytes()[13], 0);
    EXPECT_EQ(record.bytes()[14], 0xFF);  // leftovers beyond the new end stay
    EXPECT_EQ(record.bytes()[263], 0x07);
}

TEST(RecordRow, EveryProblemOfARowIsReported) {
    RecordRow row = plainRow();
    row[RowField::Status] = "x";
    row[RowField::Answer4] = std::string(26, 'a');
    // Byte 5 is part of the number, which starts at byte 4, so a raw run may not set it.
    row[RowField::Raw] = "5=00";
    std::vector<FieldProblem> problems;
    recordFromRow(row, problems);
    // Fatal because the lines below index the list. The problems are expected in the order of the
    // columns, and a bad status must not keep the later fields from being checked.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].field, RowField::Status);
    EXPECT_EQ(problems[1].field, RowField::Answer4);
    EXPECT_EQ(problems[2].field, RowField::Raw);
}

// --- whole files --------------------------------------------------------------------------

TEST(QuestionFile, FormatsByOptionValueAndByFileName) {
    // Ties the two lookups to the option value, which also serves as the file extension:
    // "Level.csv" and the option value "csv" must give the same format.
    for (const QuestionFormat format :
         {QuestionFormat::Csv, QuestionFormat::Json, QuestionFormat::Xlsx}) {
        const std::string value(formatOptionValue(format));
        EXPECT_EQ(formatOfOptionValue(value), format) << value;
        EXPECT_EQ(formatOfFileName("Level." + value), format) << value;
    }
    // Option values match exactly: capitals, a trailing blank, an unknown name and an empty value
    // are all refused.
    for (const char* value : {"", "CSV", "xls", "csv ", "txt"}) {
        EXPECT_FALSE(formatOfOptionValue(value)) << value;
    }
}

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

// A question file as spreadsheet programs save it, with the records it holds or its first
// problem.
struct SavedFileCase {
    std::string label;
    std::string bytes;
    text_formats::AssumedEncoding encoding = text_formats::AssumedEncoding::Utf8;
    std::string question;      // of the only record, when read
    std::string problem = {};  // described for "q.csv", when refused
};

void PrintTo(const SavedFileCase& value, std::ostream* out) {
    *out << value.label;
}

class SavedFileTest : public ::testing::TestWithParam<SavedFileCase> {};

TEST_P(SavedFileTest, ReadsAsMeantOrSaysWhatToDo) {
    const ImportedQuestions imported =
        readQuestionFile(GetParam().bytes, QuestionFormat::Csv, GetParam().encoding);
    if (GetParam().problem.empty()) {
        ASSERT_TRUE(imported.problems.empty()) << imported.problems.front().message;
        ASSERT_EQ(imported.records.size(), 1u);
        // The record holds its text in Windows-1250, so the expected question is given in those
        // bytes, whatever the encoding of the file.
        EXPECT_EQ(imported.records[0].text(bank::record_field::QuestionText), GetParam().question);
    } else {
        ASSERT_FALSE(imported.problems.empty());
        // Only the first problem is compared; further ones that follow from it are left open.
        EXPECT_EQ(describeProblem("q.csv", imported.problems[0]), GetParam().problem);
    }
}

constexpr std::string_view kCsvHeader =
    "status,number,question,answer1,answer2,answer3,answer4,extra,available,raw";

// Swaps every comma, also one inside a quoted field. The semicolon case therefore adds its row
// with "a,b" by hand, after the header has been converted.
std::string separated(char separator, std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), ',', separator);
    return result;
}

// UTF-16 little-endian with its mark, as "Unicode text" is saved.
std::string utf16(std::string_view ascii) {
    // FF FE is the byte order mark of little-endian UTF-16. Each character then gets a zero as its
    // high byte, which is right for ASCII input only.
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

// The bytes BF F3 B3 and w are "żółw" in Windows-1250 and not valid UTF-8, so the same file is
// read or refused by the encoding given. The refusal points to column 5, behind the four
// characters "1,1,". With an unknown separator the whole header line is a single field, which the
// message then quotes as field 1. Blank lines and rows of ten empty fields count as no record.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedFileTest,
    ::testing::Values(
        SavedFileCase{"Semicolons",
                      separated(';', std::string(kCsvHeader) + "\r\n") + "1;1;\"a,b\";;;;;0;0;\r\n",
                      {},
                      "a,b"},
        SavedFileCase{"UnicodeTextWithTabs",
                      utf16(separated('\t', std::string(kCsvHeader) + "\r\n1,1,q,,,,,0,0,\r\n")),
                      {},
                      "q"},
        SavedFileCase{"Windows1250", std::string(kCsvHeader) + "\r\n1,1,\xBF\xF3\xB3w,,,,,0,0,\r\n",
                      text_formats::AssumedEncoding::Windows1250, "\xBF\xF3\xB3w"},
        SavedFileCase{"Windows1250NotSaid",
                      std::string(kCsvHeader) + "\r\n1,1,\xBF\xF3\xB3w,,,,,0,0,\r\n",
                      {},
                      "",
                      "q.csv:2:5: not UTF-8; a file saved in Windows-1250 (a spreadsheet's "
                      "plain CSV) is read with --encoding windows-1250"},
        SavedFileCase{"BlankLinesAndEmptyRows",
                      std::string(kCsvHeader) + "\r\n\r\n,,,,,,,,,\r\n1,1,q,,,,,0,0,\r\n\r\n",
                      {},
                      "q"},
        SavedFileCase{"UnknownSeparator",
                      separated('|', std::string(kCsvHeader) + "\r\n"),
                      {},
                      "",
                      "q.csv:1: the first line must be the header " + std::string(kCsvHeader) +
                          " (its fields separated by commas, semicolons or tabs), but its field "
                          "1 is '" +
                          separated('|', std::string(kCsvHeader)) + "', not 'status'"}),
    caseLabel<SavedFileCase>);

TEST(QuestionFile, TheCapCountsRecordsNotLines) {
    std::string csv = std::string(kCsvHeader) + "\r\n";
    for (int i = 1; i <= 3500; ++i) {
        // Each record is followed by a blank line, so the file has about twice as many lines as
        // records and a limit on lines would strike too early.
        csv += "1," + std::to_string(i) + ",,,,,,0,0,\r\n\r\n";
    }
    EXPECT_EQ(readQuestionFile(csv, QuestionFormat::Csv).records.size(), 3500u);
    csv += "1,3501,,,,,,0,0,\r\n";
    const ImportedQuestions over = readQuestionFile(csv, QuestionFormat::Csv);
    ASSERT_EQ(over.problems.size(), 1u);
    EXPECT_EQ(describeProblem("q.csv", over.problems[0]),
              "q.csv:7002: more than 3500 records; a level holds at most 3500");
}

TEST(QuestionFile, JsonProblemsComeInFileOrder) {
    // raw before status in the file, though a row's fields are checked status first.
    const std::string json =
        "{\"questions\":[\n"
        "{\"raw\":\"zz\",\"number\":1,\"status\":70000,\"available\":0,\"question\":\"q\","
        "\"answers\":[\"\",\"\",\"\",\"\"],\"extra\":0}\n]}";
    const ImportedQuestions imported = readQuestionFile(json, QuestionFormat::Json);
    std::vector<std::string> messages;
    for (const ImportProblem& problem : imported.problems) {
        messages.push_back(describeProblem("q.json", problem));
    }
    // Positions point at the values: "zz" starts at column 8 behind the brace, the key and the
    // colon, and 70000 at column 33. Sorting by field would put status first.
    EXPECT_THAT(messages,
                ElementsAre("q.json:2:8: record 1, raw: run 1 'zz': not OFFSET=HEX (runs are "
                            "separated by single blanks)",
                            "q.json:2:33: record 1, status: '70000' is not a whole number from 0 "
                            "to 65535"));
}

TEST(QuestionFile, JsonNamesTheFileItWasExportedFrom) {
    EXPECT_EQ(readQuestionFile("{\"file\":\"dane500.dat\",\"questions\":[]}", QuestionFormat::Json)
                  .fileName,
              "dane500.dat");
    // The name is optional, and a file without one must give no value at all.
    EXPECT_FALSE(readQuestionFile("{\"questions\":[]}", QuestionFormat::Json).fileName);
}

TEST(QuestionFile, WrittenFilesReadBackToTheSameRecords) {
    std::mt19937 random(7);
    std::vector<bank::QuestionRecord> records;
    std::vector<RecordRow> rows;
    for (int i = 0; i < 300; ++i) {
        records.push_back(randomRecord(random));
        // Rows and records are filled in step, so that the records read back can be compared with
        // the originals in order.
        rows.push_back(rowFromRecord(records.back()));
    }
    // The random texts also hold quotes, separators, line breaks and control characters, so both
    // writers have to quote or escape them in a way their reader undoes. Only the two text formats
    // are covered here.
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
        // A comma, quotes and a line break force quoting in CSV and escapes in JSON, so the random
        // changes below also hit those parts. The set byte 270 does the same for the raw column.
        record.setText(bank::record_field::QuestionText, "a,\"b\"\nc");
        record.bytes()[270] = 5;
        rows.push_back(rowFromRecord(record));
    }
    const std::array<std::string, 2> seeds{writeQuestionCsv(rows),
                                           writeQuestionJson(rows, "dane100.dat")};
    std::size_t read = 0;
    for (int i = 0; i < 4000; ++i) {
        // Even rounds start from the CSV file and odd ones from the JSON file.
        std::string input = seeds[static_cast<std::size_t>(i) % 2];
        if (i % 3 == 0) {
            // The added 1 makes the full length possible as well as an empty input.
            input.resize(random() % (input.size() + 1));
        }
        // Makes 1 to 4 changes, depending on the round. The check inside is needed because a cut
        // may have left nothing, and a remainder by zero is undefined.
        for (int change = 0; change < 1 + i % 4; ++change) {
            if (!input.empty()) {
                input[random() % input.size()] = static_cast<char>(random());
            }
        }
        // Every fifth round drops the changed file for 0 to 63 bytes of pure noise, whatever was
        // done to it before.
        if (i % 5 == 0) {
            input.assign(random() % 64, '\0');
            for (char& c : input) {
                c = static_cast<char>(random());
            }
        }
        // Both readers get every input, so each also meets files of the other format. Problems are
        // not looked at, as refusing such input is a proper result.
        for (const QuestionFormat format : {QuestionFormat::Csv, QuestionFormat::Json}) {
            const ImportedQuestions imported = readQuestionFile(input, format);
            read += imported.records.size();
        }
    }
    // Guards the test itself: if every input were refused at its start, the loop would pass
    // without reaching the code that reads records.
    EXPECT_GT(read, 0u);  // some changed files were still read
}

}  // namespace
}  // namespace qbank
