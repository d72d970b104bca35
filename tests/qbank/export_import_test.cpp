// qbank export and import, run as a user would: the round trip gives the same file byte for
// byte, every refusal names the place and leaves the bank untouched, and a CSV as spreadsheet
// programs write it comes in as meant.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <tuple>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "export_samples.h"
#include "qbank_test.h"
#include "workbook_fixture.h"

namespace qbank::test {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

using RecordBytes = std::array<std::uint8_t, FixtureRecord::kSize>;

// A record of zero bytes with its fields set (texts as Windows-1250 bytes).
RecordBytes zeroRecord(std::uint16_t status, std::uint32_t number, std::string_view question,
                       const std::array<std::string_view, 4>& answers, std::uint16_t extra,
                       std::uint8_t available) {
    RecordBytes bytes{};
    // Numbers are stored with the low byte first: a status of 300 (0x012C) gives 0x2C in byte 0
    // and 0x01 in byte 1.
    bytes[0] = static_cast<std::uint8_t>(status);
    bytes[1] = static_cast<std::uint8_t>(status >> 8);
    // The number takes bytes 4 to 7, lowest first, so 70000 (0x00011170) becomes 70 11 01 00.
    // Bytes 2 and 3 stay zero; tests that want something there set it themselves.
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[4 + i] = static_cast<std::uint8_t>(number >> (8 * i));
    }
    // A text is a length byte at the field's offset and then its characters. What follows them
    // stays zero from the initialisation. The capacity is not checked here, so callers keep to 150
    // bytes for the question and 25 for an answer; a longer text would run into the next field.
    const auto setText = [&bytes](TextField field, std::string_view text) {
        bytes[field.offset] = static_cast<std::uint8_t>(text.size());
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(field.offset) + 1);
    };
    setText(kQuestion, question);
    for (std::size_t i = 0; i < 4; ++i) {
        setText(kAnswers[i], answers[i]);
    }
    // Extra is again low byte first. Byte 263, just before it, belongs to no field, which is why
    // tests use it for leftovers such as "263=7f"; bytes 267 to 279 stay zero.
    bytes[264] = static_cast<std::uint8_t>(extra);
    bytes[265] = static_cast<std::uint8_t>(extra >> 8);
    bytes[266] = available;
    return bytes;
}

// A level file is its records one after another with no header or count, so a whole file's size is
// a multiple of 280 bytes and no records give an empty file.
Bytes joined(const std::vector<RecordBytes>& records) {
    Bytes bytes;
    for (const auto& record : records) {
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// Records whose 280 bytes are random, with each length byte forced into its field, and the
// extremes: all bytes 0, all bytes 0xFF with every text full, and texts of nothing but
// control bytes and the bytes Windows-1250 leaves undefined.
Bytes randomBank(std::uint32_t seed, std::size_t count) {
    // The C++ standard fixes the numbers this engine gives for a seed, so a failing bank can be
    // made again on another machine from the same seed and count.
    std::mt19937 random(seed);
    std::vector<RecordBytes> records;
    for (std::size_t i = 0; i < count; ++i) {
        RecordBytes bytes;
        for (std::uint8_t& byte : bytes) {
            byte = static_cast<std::uint8_t>(random());
        }
        // A random length byte could claim up to 255 characters, and export refuses a length above
        // the field's capacity. The remainder by capacity + 1 keeps it from 0 to the capacity,
        // both ends included. The bytes beyond that length stay random, so raw has leftovers to
        // carry.
        bytes[kQuestion.offset] = static_cast<std::uint8_t>(random() % (kQuestion.capacity + 1));
        for (const TextField& field : kAnswers) {
            bytes[field.offset] = static_cast<std::uint8_t>(random() % (field.capacity + 1));
        }
        records.push_back(bytes);
    }
    // All its texts are empty, yet it must survive the round trip as a record: in CSV its row
    // still has the zeros of its numbers, unlike a row of bare separators, which an import skips.
    records.push_back(RecordBytes{});
    RecordBytes full;
    full.fill(0xFF);
    // The fill made these length bytes 255, so they are put back to the capacities. With every
    // text full there is no room for leftovers inside the text fields, and raw has just the bytes
    // outside them.
    full[kQuestion.offset] = 150;
    for (const TextField& field : kAnswers) {
        full[field.offset] = 25;
    }
    records.push_back(full);
    // The explicit length 12 is needed because the sixth byte is zero, where a plain literal would
    // be taken to end. The quote, the comma and the line breaks also put the quoting of CSV to the
    // test.
    records.push_back(zeroRecord(1, 7, std::string("\x81\x83\x88\x90\x98\0\r\n\x1b\x7f\",", 12),
                                 {"\r\n", "\n", "\r", "\t\""}, 1, 1));
    return joined(records);
}

class ExportImportTest : public QbankTest {};

// The format doubles as the file's extension. The second parameter counts records in the resulting
// bank, including the three that randomBank adds.
class RoundTripTest : public ExportImportTest,
                      public ::testing::WithParamInterface<std::tuple<std::string, std::size_t>> {
  protected:
    // Enough for the test of standard output, which fixes its own record count and so does the
    // same work for 403 and for 3500.
    const std::string& format() const { return std::get<0>(GetParam()); }
};

TEST_P(RoundTripTest, ExportThenImportGivesTheSameFileByteForByte) {
    const auto& [format, records] = GetParam();
    // No --format is given in this test: both the export and the import have to take the format
    // from the extension.
    const std::string file = "../level." + format;
    // randomBank adds three records of its own; a full level is the last record's test.
    const Bytes original = randomBank(20261213, records - 3);
    writeLevel("100", original);
    const std::string count = std::to_string(records);

    const ProgramRun exported = run({"export", "100", "-o", file});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_EQ(exported.out,
              "level 100 (dane100.dat): " + count + " records exported to " + file + "\n");
    writeLevel("100", bankBytes(plainRecords(2)));  // so the import has to write it all
    const ProgramRun imported = run({"import", "100", file});

    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    // JSON and the workbook's sheet name their level's file; CSV cannot.
    const std::string levelSaid =
        format == "csv" ? "; the file does not say which level it holds, so the level is the one "
                          "given on the command line"
                        : "";
    EXPECT_EQ(withoutHistoryReport(imported.out), "level 100 (dane100.dat): imported " + count +
                                                      " records from " + file + levelSaid + "\n");
    EXPECT_EQ(imported.err, "");
    // Compared inside EXPECT_TRUE because EXPECT_EQ would try to print both vectors on failure, up
    // to 980,000 bytes for a full level.
    EXPECT_TRUE(readBytes(levelFile("100")) == original);
    EXPECT_EQ(snapshotBesideHistory().size(), 1u);  // no temporary file left behind
}

TEST_P(RoundTripTest, StandardOutputCarriesTheSameExport) {
    // This bank has 53 records, the 50 asked for and the three extremes.
    const Bytes original = randomBank(7, 50);
    writeLevel("2000", original);

    // Standard output has no name to take a format from, so --format says it.
    const ProgramRun exported = run({"export", "2000", "--format", format()});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    // The level is emptied first; otherwise an import that wrote nothing would leave the original
    // bytes and pass.
    writeLevel("2000", {});
    // The captured output is written to a file as it came. For xlsx, which is a zip, a single line
    // end translated on the way out would damage the archive and make this import fail.
    const ProgramRun imported =
        run({"import", "2000", besideBank("piped." + format(), exported.out)});

    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_TRUE(readBytes(levelFile("2000")) == original);
}

// 3500 is the most records a level may hold, so the largest case sits exactly on the cap.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest,
                         ::testing::Combine(::testing::Values("csv", "json", "xlsx"),
                                            ::testing::Values(std::size_t{403}, std::size_t{3500})),
                         [](const auto& testCase) {
                             // Gives names such as "csv403" and "xlsx3500". GoogleTest needs these
                             // to be unique and made of letters, digits and underscores.
                             return std::get<0>(testCase.param) +
                                    std::to_string(std::get<1>(testCase.param));
                         });

TEST_F(ExportImportTest, CsvIsUtf8WithAByteOrderMarkAndCrlf) {
    // The values sit where a mistake would show: 70000 does not fit in 16 bits, 65535 is the
    // largest extra, and the text has both a comma and quotes.
    RecordBytes second = zeroRecord(0, 70000, "a, \"b\"", {"x", "", "", ""}, 65535, 0);
    // Bytes 3 and 270 belong to no field, so they can reach the file only through raw, as "3=0a
    // 270=ff": the offset is decimal, the bytes are hexadecimal.
    second[3] = 0x0A;
    second[270] = 0xFF;
    writeLevel(
        "500",
        joined({zeroRecord(1, 41, kPolishQuestion, {kPolishAnswer, "2", "3", "4"}, 9, 1), second}));

    const ProgramRun result = run({"export", "500"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The first row ends in a comma because its raw column is empty. In the second, the text a,
    // "b" needs quoting and its own quotes are doubled, while the empty answers stay unquoted.
    EXPECT_EQ(result.out, std::string("\xEF\xBB\xBF") + kHeader +
                              "\r\n"
                              "1,41,Pytanie źdźbło żółć,ŚĄśą Łódź,2,3,4,9,1,\r\n"
                              "0,70000,\"a, \"\"b\"\"\",x,,,,65535,0,3=0a 270=ff\r\n");
}

#ifndef _WIN32
// A pipe or a device at -o (/dev/null, /dev/stdout, a named pipe) is no file to write whole:
// the export's new file would take its name and put a file in its place.
TEST_F(ExportImportTest, APipeOrADeviceIsRefusedAsTheOutputAndStaysWhatItIs) {
    writeLevel("100", bankBytes({FixtureRecord(1, 1, 1)}));
    const std::filesystem::path pipe = folder_.bank().parent_path() / "out.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // Nothing reads from the pipe, so a program that opened it for writing would wait there; the
    // refusal has to come from looking at what the name is.
    const ProgramRun refused = run({"export", "100", "-o", "../out.csv"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.err,
              "qbank: ../out.csv: a device or a pipe, not a file (an export is written whole to "
              "a new file that then takes the name, which would put a file in its place); write "
              "to standard output with -o - and send that where it should go\n");
    struct stat status {};
    // stat tells a pipe from a regular file that has taken its name, which checking that the name
    // exists would not.
    ASSERT_EQ(::stat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}
#endif

TEST_F(ExportImportTest, JsonUsesTheKeysOfShowPlusExtraAndRaw) {
    // Extra 300 needs both of its bytes, and the last answer is the byte 0x81, which Windows-1250
    // leaves undefined.
    RecordBytes record =
        zeroRecord(1, 41, kPolishQuestion, {kPolishAnswer, "", "", "\x81"}, 300, 1);
    record[2] = 0x01;
    writeLevel("500", joined({record}));

    const ProgramRun result = run({"export", "500", "--format", "json"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The undefined byte 0x81 comes out as the character U+0081, in UTF-8 C2 81, so that an import
    // can turn it back into the same byte. Byte 2 lies outside the fields and comes out in raw as
    // "2=01".
    const nlohmann::json expected = {{"file", "dane500.dat"},
                                     {"questions",
                                      {{{"number", 41},
                                        {"status", 1},
                                        {"available", 1},
                                        {"question", "Pytanie źdźbło żółć"},
                                        {"answers", {"ŚĄśą Łódź", "", "", "\xC2\x81"}},
                                        {"extra", 300},
                                        {"raw", "2=01"}}}}};
    // Comparing parsed values leaves the order of keys and the line breaks free; the test pins the
    // content, not the layout.
    EXPECT_EQ(nlohmann::json::parse(result.out), expected);
}

// Written the way spreadsheet programs save CSV: Excel (UTF-8 CSV: a byte-order mark, CRLF,
// quotes only where needed, line breaks in a cell as LF) and LibreOffice (every text cell
// quoted, LF line ends, no mark, no line end after the last row).
class SpreadsheetCsvTest : public ExportImportTest,
                           public ::testing::WithParamInterface<std::string> {};

TEST_P(SpreadsheetCsvTest, ImportsAsMeant) {
    // The level starts with one record of other content, so the three expected records can only
    // come from the sheet.
    writeLevel("300", bankBytes(plainRecords(1)));
    const std::string file = besideBank("sheet.csv", GetParam());

    const ProgramRun result = run({"import", "300", file});

    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(withoutHistoryReport(result.out),
              "level 300 (dane300.dat): imported 3 records from ../sheet.csv; the file does not "
              "say which level it holds, so the level is the one given on the command line\n");
    // The literal is in pieces because a hexadecimal escape takes in every hexadecimal digit after
    // it: "\x8Fd" would be read as one escape, not as 0x8F and the letter d.
    RecordBytes third = zeroRecord(1, 3,
                                   "\x8F"
                                   "d\x9F"
                                   "b\xB3o",
                                   {"", "", "", ""}, 0, 0);
    // This is the "263=7f" of the sheet's raw column, a byte that no field covers.
    third[263] = 0x7F;
    // Both sheets must give these same bytes. The line break inside the answer is a lone LF in
    // both, also in the sheet whose rows end in CRLF, so a quoted field keeps its line break as it
    // is.
    EXPECT_TRUE(readBytes(levelFile("300")) ==
                joined({zeroRecord(1, 17, "Kto napisa\xB3 \"Pana Tadeusza\"?",
                                   {"Mickiewicz", "S\xB3owacki, Juliusz",
                                    "Prus\nBoles\xB3"
                                    "aw",
                                    ""},
                                   0, 0),
                        zeroRecord(2, 18, "a,b", {"\"", "", "", ""}, 5, 1), third}));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, SpreadsheetCsvTest,
    ::testing::Values(
        std::string("\xEF\xBB\xBF") + kHeader +
            "\r\n"
            "1,17,\"Kto napisał \"\"Pana Tadeusza\"\"?\",Mickiewicz,\"Słowacki, Juliusz\","
            "\"Prus\nBolesław\",,0,0,\r\n"
            "2,18,\"a,b\",\"\"\"\",,,,5,1,\r\n"
            "1,3,Źdźbło,,,,,0,0,263=7f\r\n",
        std::string(kHeader) +
            "\n"
            "1,17,\"Kto napisał \"\"Pana Tadeusza\"\"?\",\"Mickiewicz\",\"Słowacki, Juliusz\","
            "\"Prus\nBolesław\",\"\",0,0,\"\"\n"
            "2,18,\"a,b\",\"\"\"\",\"\",\"\",\"\",5,1,\"\"\n"
            "1,3,\"Źdźbło\",\"\",\"\",\"\",\"\",0,0,\"263=7f\""),
    [](const ::testing::TestParamInfo<std::string>& testCase) {
        // The name follows the order of the values above: index 0 is Excel. A third sheet would
        // also be called LibreOffice here, and GoogleTest does not accept two cases of one name.
        return testCase.index == 0 ? std::string("Excel") : std::string("LibreOffice");
    });

// One broken record, as a CSV row and as a JSON object; the same refusal from both.
struct BrokenCase {
    // Becomes part of the test's name, followed by "Csv" or "Json", so it has to be unique and
    // hold no blanks or punctuation.
    std::string label;
    std::vector<std::string> values;  // the columns in header order: all ten, or all but raw
    std::string csvMessage;           // after "FILE:2:COLUMN: "
    std::string jsonMessage;          // the same when empty
};

// GoogleTest finds this function by the type of its argument and prints the label, instead of the
// object's bytes, when it shows the parameter.
void PrintTo(const BrokenCase& value, std::ostream* out) {
    *out << value.label;
}

// This row has nothing wrong with it. A broken case changes one thing in it, so a single problem
// line is expected. The order is status, number, question, the four answers, extra, available,
// raw.
std::vector<std::string> goodValues() {
    return {"1", "5", "Pytanie", "a", "b", "c", "d", "0", "0", ""};
}

// Columns count from 0 in header order: 2 is the question, 5 is answer3, 9 is raw. The index is
// not checked, so it must stay below ten.
std::vector<std::string> with(std::size_t column, const std::string& value) {
    std::vector<std::string> values = goodValues();
    values[column] = value;
    return values;
}

std::string csvOf(const std::vector<std::string>& values) {
    std::string row;
    for (std::size_t i = 0; i < values.size(); ++i) {
        row.append(i == 0 ? "\"" : ",\"").append(values[i]).push_back('"');
    }
    return std::string(kHeader) + "\r\n" + row + "\r\n";
}

// Reads the first nine values without checking that they are there. With exactly nine, as in
// WrongColumnCount, the key "raw" is left out, which is how JSON shows a missing column.
std::string jsonOf(const std::vector<std::string>& values) {
    // Integers as JSON numbers where they are numbers, as export writes them.
    const auto number = [](const std::string& text) {
        // A text of digits and minus signs goes in bare, anything else as a JSON string. So "-1"
        // and "4294967296" arrive as real numbers, and it is their range that gets refused, not
        // their type.
        return text.empty() || text.find_first_not_of("-0123456789") != std::string::npos
                   ? nlohmann::json(text).dump()
                   : text;
    };
    // The keys are not in column order: number stands before status, and available before the
    // question. The value indexes put each one back in its place.
    std::string item = "{\"number\":" + number(values[1]) + ",\"status\":" + number(values[0]) +
                       ",\"available\":" + number(values[8]) +
                       ",\"question\":" + nlohmann::json(values[2]).dump() + ",\"answers\":[" +
                       nlohmann::json(values[3]).dump() + "," + nlohmann::json(values[4]).dump() +
                       "," + nlohmann::json(values[5]).dump() + "," +
                       nlohmann::json(values[6]).dump() + "]";
    item += ",\"extra\":" + number(values[7]);
    if (values.size() > 9) {
        item += ",\"raw\":" + nlohmann::json(values[9]).dump();
    }
    return "{\"questions\":[\n" + item + "}\n]}\n";
}

// The flag picks the file: true writes the case as JSON, false as CSV.
class BrokenInputTest : public ExportImportTest,
                        public ::testing::WithParamInterface<std::tuple<BrokenCase, bool>> {};

TEST_P(BrokenInputTest, IsRefusedWithWhereAndWhyAndTheBankUntouched) {
    const auto& [broken, json] = GetParam();
    writeLevel("100", bankBytes(plainRecords(3)));
    const auto before = bankSnapshot();
    const std::string file = json ? besideBank("broken.json", jsonOf(broken.values))
                                  : besideBank("broken.csv", csvOf(broken.values));

    const ProgramRun result = run({"import", "100", file});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    // One line for the single problem and one for the outcome. The ASSERT guards the indexing
    // below, and it would also catch a second problem reported for the same mistake.
    const std::vector<std::string> lines = linesOf(result.err);
    ASSERT_EQ(lines.size(), 2u) << result.err;
    EXPECT_THAT(lines[0], ::testing::StartsWith("qbank: " + file + ":2:"));
    // An empty jsonMessage means that both formats say the same, so the CSV text is expected for
    // JSON as well.
    const std::string& message =
        json && !broken.jsonMessage.empty() ? broken.jsonMessage : broken.csvMessage;
    EXPECT_THAT(lines[0], EndsWith(": " + message));
    EXPECT_EQ(lines[1], "qbank: nothing imported; level 100 (dane100.dat) is left untouched");
    EXPECT_EQ(bankSnapshot(), before);
}

// Each case runs as CSV and as JSON. Lengths and positions count characters, not UTF-8 bytes: in
// "Zażółć 中" the last one is character 8, though it begins at byte 12, and one ż with 25 x is 26
// characters in 27 bytes. The numbers go just past their ranges: 65536 for 16 bits, 4294967296 for
// 32, 256 for 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenInputTest,
    ::testing::Combine(
        ::testing::Values(
            BrokenCase{"NotInWindows1250", with(2, "Zażółć 中"),
                       "record 1, question: character 8 (U+4E2D '中') is not in Windows-1250", ""},
            BrokenCase{"QuestionTooLong", with(2, std::string(151, 'q')),
                       "record 1, question: 151 characters, but the field holds 150", ""},
            BrokenCase{"AnswerTooLong", with(5, "ż" + std::string(25, 'x')),
                       "record 1, answer3: 26 characters, but the field holds 25", ""},
            BrokenCase{"StatusOutOfRange", with(0, "65536"),
                       "record 1, status: '65536' is not a whole number from 0 to 65535", ""},
            BrokenCase{"NumberOutOfRange", with(1, "4294967296"),
                       "record 1, number: '4294967296' is not a whole number from 0 to "
                       "4294967295",
                       ""},
            BrokenCase{"ExtraNegative", with(7, "-1"),
                       "record 1, extra: '-1' is not a whole number from 0 to 65535", ""},
            BrokenCase{"AvailableOutOfRange", with(8, "256"),
                       "record 1, available: '256' is not a whole number from 0 to 255", ""},
            BrokenCase{"RawNotHex", with(9, "263=zz"),
                       "record 1, raw: run 1 '263=zz': the bytes are not pairs of hexadecimal "
                       "digits",
                       ""},
            BrokenCase{"RawOnAField", with(9, "4=00"),
                       "record 1, raw: run 1 '4=00': byte 4 belongs to a field (or to a text "
                       "within its length)",
                       ""},
            BrokenCase{"WrongColumnCount",
                       std::vector<std::string>{"1", "5", "Pytanie", "a", "b", "c", "d", "0", "0"},
                       "record 1: 9 fields, but 10 columns are expected",
                       "record 1: the key \"raw\" is missing"}),
        ::testing::Bool()),
    [](const auto& testCase) {
        // NotInWindows1250 becomes NotInWindows1250Csv and NotInWindows1250Json, which keeps the
        // two runs of a case apart.
        return std::get<0>(testCase.param).label + (std::get<1>(testCase.param) ? "Json" : "Csv");
    });

TEST_F(ExportImportTest, EveryProblemOfAFileIsReported) {
    writeLevel("100", bankBytes(plainRecords(3)));
    const auto before = bankSnapshot();
    // Records 2 and 4 are broken, record 4 twice, with a good record between them; the import has
    // to read on after a problem to find them all.
    const std::string csv = std::string(kHeader) +
                            "\r\n"
                            "1,1,ok,,,,,0,0,\r\n"
                            "70000,2,ok,,,,,0,0,\r\n"
                            "1,3,ok,,,,,0,0,\r\n"
                            "1,4,中,,,,,0,300,\r\n";

    const ProgramRun result = run({"import", "100", besideBank("many.csv", csv)});

    EXPECT_EQ(result.exitStatus, 1);
    // Record n stands on line n + 1, after the header. In "1,4,中,,,,,0,300," the question starts
    // at column 5 and 300 at column 13, which counts 中 as one column; counted in its three UTF-8
    // bytes, 300 would stand at 15.
    EXPECT_THAT(linesOf(result.err),
                ElementsAre("qbank: ../many.csv:3:1: record 2, status: '70000' is not a whole "
                            "number from 0 to 65535",
                            "qbank: ../many.csv:5:5: record 4, question: character 1 (U+4E2D "
                            "'中') is not in Windows-1250",
                            "qbank: ../many.csv:5:13: record 4, available: '300' is not a whole "
                            "number from 0 to 255",
                            "qbank: nothing imported; level 100 (dane100.dat) is left untouched"));
    EXPECT_EQ(bankSnapshot(), before);
}

// The three strings are the file's name, which also sets the format, its content, and the message
// from the position on.
class SyntaxErrorTest : public ExportImportTest,
                        public ::testing::WithParamInterface<std::array<std::string, 3>> {};

TEST_P(SyntaxErrorTest, NamesLineAndColumn) {
    const auto& [name, content, message] = GetParam();
    writeLevel("100", bankBytes(plainRecords(1)));
    const auto before = bankSnapshot();

    const ProgramRun result = run({"import", "100", besideBank(name, content)});

    EXPECT_EQ(result.exitStatus, 1);
    // Only the first line is compared, as the line saying that nothing was imported may follow it.
    EXPECT_EQ(linesOf(result.err).front(), "qbank: ../" + name + ":" + message);
    EXPECT_EQ(bankSnapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyntaxErrorTest,
    ::testing::Values(
        std::array<std::string, 3>{"open.csv", std::string(kHeader) + "\r\n1,2,\"never closed\r\n",
                                   "2:5: a quoted field is not closed"},
        std::array<std::string, 3>{"open.json", "{\"questions\": [\n{}\n",
                                   "3:1: the array is not closed"},
        std::array<std::string, 3>{"header.csv", "status,number\r\n",
                                   "1: the first line must be the header " + std::string(kHeader) +
                                       " (its fields separated by commas, semicolons or tabs), "
                                       "but its field 3 (question) is missing: the header has "
                                       "only 2 fields"},
        // A key given twice: in a record, and "questions" itself.
        std::array<std::string, 3>{
            "twice.json",
            "{\"questions\":[\n{\"number\":1,\"status\":1,\"status\":2,\"available\":0,"
            "\"question\":\"q\",\"answers\":[\"\",\"\",\"\",\"\"],\"extra\":0,\"raw\":\"\"}\n]}",
            "2:33: record 1, status: given twice"},
        std::array<std::string, 3>{"questions-twice.json", "{\"questions\":[],\n\"questions\":[]}",
                                   "2:13: \"questions\" given twice"},
        std::array<std::string, 3>{"shape.json", "[]",
                                   "1:1: the file must hold an object with "
                                   "\"questions\", not an array"}));

TEST_F(ExportImportTest, MoreThan3500RecordsAreRefused) {
    writeLevel("100", bankBytes(plainRecords(1)));
    const auto before = bankSnapshot();
    std::string csv = std::string(kHeader) + "\r\n";
    std::string json = "{\"questions\":[\n";
    // One record more than a level holds, each well formed, so the count is the one thing that can
    // be refused.
    for (int i = 1; i <= 3501; ++i) {
        csv += "1," + std::to_string(i) + ",q,,,,,0,0,\r\n";
        // The comma and line break go before every record but the first, which puts record i on
        // line i + 1 in the JSON, as in the CSV.
        json += std::string(i == 1 ? "" : ",\n") +
                "{\"number\":1,\"status\":1,\"available\":0,\"question\":\"q\",\"answers\":"
                "[\"\",\"\",\"\",\"\"],\"extra\":0,\"raw\":\"\"}";
    }
    json += "\n]}";

    const ProgramRun fromCsv = run({"import", "100", besideBank("big.csv", csv)});
    const ProgramRun fromJson = run({"import", "100", besideBank("big.json", json)});

    EXPECT_EQ(fromCsv.exitStatus, 1);
    EXPECT_EQ(linesOf(fromCsv.err).front(),
              "qbank: ../big.csv:3502: more than 3500 records; a level holds at most 3500");
    EXPECT_EQ(fromJson.exitStatus, 1);
    EXPECT_EQ(linesOf(fromJson.err).front(),
              "qbank: ../big.json:3502:1: more than 3500 records; a level holds at most 3500");
    // One snapshot serves both runs, because neither may change the bank.
    EXPECT_EQ(bankSnapshot(), before);
}

TEST_F(ExportImportTest, ExactlyAFullLevelIsImported) {
    std::string csv = std::string(kHeader) + "\r\n";
    for (int i = 1; i <= 3500; ++i) {
        // These rows have no text at all, just a status, a number and zeros. They still count as
        // records; a row is skipped as blank when all its fields are empty.
        csv += "1," + std::to_string(i) + ",,,,,,0,0,\r\n";
    }
    writeLevel("100", {});

    const ProgramRun result = run({"import", "100", besideBank("full.csv", csv)});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // 3500 records of 280 bytes make 980,000 bytes; together with the test above, this pins the
    // cap from both sides.
    EXPECT_EQ(readBytes(levelFile("100")).size(), 3500u * 280u);
}

TEST_F(ExportImportTest, DryRunChecksAndWritesNothing) {
    writeLevel("100", bankBytes(plainRecords(2)));
    const auto before = bankSnapshot();
    const std::string file = besideBank("one.csv", std::string(kHeader) + "\r\n1,1,q,,,,,0,0,\r\n");

    const ProgramRun result = run({"import", "100", file, "--dry-run"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    // An ASSERT, because the lines are indexed below and a shorter output would be read past its
    // end.
    ASSERT_GE(lines.size(), 3u) << result.out;
    EXPECT_EQ(lines.front(),
              "level 100 (dane100.dat): would import 1 record from ../one.csv; the file does "
              "not say which level it holds, so the level is the one given on "
              "the command line");
    // The level has two records and the file one: one record is changed and one goes away. The
    // sign before the 1 is the minus sign U+2212, not a hyphen.
    EXPECT_EQ(lines[1], "+0 \u22121 ~1 moved 0, 0 unchanged");
    EXPECT_EQ(lines.back(), "dry run: no file was changed");
    EXPECT_EQ(bankSnapshot(), before);
}

// A backup beside a missing level file goes back before the import replaces it: the dry run
// says it would, and the import says it did, as a restore does.
TEST_F(ExportImportTest, ImportSaysWhatTheCleanUpDidAndWouldDo) {
    // The file of level 100 is missing on purpose; there is nothing but this backup, whose name is
    // the level file's with "~qr", digits and a final b added.
    writeBytes(folder_.bank() / "dane100.dat.~qr4242b", bankBytes(plainRecords(2)));
    const std::string file = besideBank("one.csv", std::string(kHeader) + "\r\n1,1,q,,,,,0,0,\r\n");
    // Taken after the backup is written, so the snapshot includes it and the dry run may not even
    // rename it.
    const auto before = bankSnapshot();

    const ProgramRun planned = run({"import", "100", file, "--dry-run"});
    // Has to come before the real import in the next line, whose changes would otherwise be blamed
    // on the dry run.
    EXPECT_EQ(bankSnapshot(), before);
    const ProgramRun done = run({"import", "100", file});

    EXPECT_EQ(planned.exitStatus, 0) << planned.err;
    // The changes are counted against the backup that would go back, not a missing file.
    EXPECT_TRUE(planned.out.starts_with(
        "level 100 (dane100.dat): clean-up would put back dane100.dat.~qr4242b (the level "
        "file is missing; this is its newest complete backup)\n"
        "level 100 (dane100.dat): would import 1 record from ../one.csv; the file does not say "
        "which level it holds, so the level is the one given on the command line\n"
        "+0 \xE2\x88\x92"
        "1 ~1 moved 0, 0 unchanged\n"))
        << planned.out;
    // The level has no file of its own at this point, but with a backup to put back the plan must
    // not call it a new level.
    EXPECT_EQ(planned.out.find("no file yet"), std::string::npos) << planned.out;
    EXPECT_TRUE(planned.out.ends_with("dry run: no file was changed\n")) << planned.out;
    EXPECT_EQ(done.exitStatus, 0) << done.err;
    // The same two facts as in the plan, now as done: "clean-up would put back" turns into
    // "clean-up: put back", and "would import" into "imported".
    EXPECT_EQ(withoutHistoryReport(done.out),
              "level 100 (dane100.dat): clean-up: put back dane100.dat.~qr4242b (the level file "
              "is missing; this is its newest complete backup)\n"
              "level 100 (dane100.dat): imported 1 record from ../one.csv; the file does not say "
              "which level it holds, so the level is the one given on the command line\n");
    // The backup took the level file's name and was then replaced by the import, so one file
    // remains and none with the backup's name.
    EXPECT_EQ(snapshotBesideHistory().size(), 1u);
}

TEST_F(ExportImportTest, AnEmptyExportMakesAnEmptyLevelOnlyWhenAskedTo) {
    writeLevel("100", {});
    // An empty level exports without complaint. The file it makes names dane100.dat and holds no
    // questions, which is what the two imports below are given.
    const ProgramRun exported = run({"export", "100", "-o", "../empty.json"});
    writeLevel("100", bankBytes(plainRecords(2)));

    const ProgramRun refused = run({"import", "100", "../empty.json"});
    // Read between the two imports: the second one empties the level, so afterwards it could no
    // longer be seen that the refusal had left the two records alone.
    const Bytes kept = readBytes(levelFile("100"));
    const ProgramRun imported = run({"import", "100", "../empty.json", "--allow-empty"});

    EXPECT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_THAT(refused.err, HasSubstr("give --allow-empty"));
    EXPECT_EQ(kept, bankBytes(plainRecords(2)));
    EXPECT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_EQ(readBytes(levelFile("100")).size(), 0u);
}

TEST_F(ExportImportTest, ImportMakesTheFileOfALevelThatHasNone) {
    const std::string file = besideBank("new.csv", std::string(kHeader) + "\r\n1,1,q,,,,,0,0,\r\n");

    // Level 750 has no file in this bank, so without --new-level the import would be refused with
    // status 2.
    const ProgramRun result = run({"import", "750", file, "--new-level"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The expected record has zeros wherever the row said nothing, which shows that a new file has
    // no stray bytes in its unused parts.
    EXPECT_TRUE(readBytes(levelFile("750")) == joined({zeroRecord(1, 1, "q", {}, 0, 0)}));
    // The bank was empty, so the new level file must be the one thing in it, with no temporary
    // file beside it.
    EXPECT_EQ(bankSnapshot().size(), 1u);
}

TEST_F(ExportImportTest, DirNamesTheBankAndFileNamesAreTakenFromTheWorkingFolder) {
    writeLevel("64000", bankBytes(plainRecords(2)));
    const Bytes original = readBytes(levelFile("64000"));
    const std::string bank = folder_.bank().string();

    // The program runs in the root while --dir names the bank, so the two possible meanings of
    // "out.json" are different places. The name has to be taken from the working folder.
    const ProgramRun exported =
        runQbankProgram({"export", "64000", "--dir", bank, "-o", "out.json"}, folder_.root());
    writeLevel("64000", {});
    const ProgramRun imported =
        runQbankProgram({"import", "64000", "out.json", "--dir", bank}, folder_.root());

    EXPECT_EQ(exported.exitStatus, 0) << exported.err;
    // If the name were taken from the bank's folder, the export and the import could still agree
    // with each other; this line tells the two apart.
    EXPECT_TRUE(std::filesystem::exists(folder_.root() / "out.json"));
    EXPECT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_TRUE(readBytes(levelFile("64000")) == original);
}

struct ExportRefusal {
    std::string label;
    // The whole content of level 100's file for the case.
    Bytes file;
    // All of standard error, since the test compares it for equality, with the line that says
    // nothing was exported.
    std::string message;
};

void PrintTo(const ExportRefusal& value, std::ostream* out) {
    *out << value.label;
}

class ExportRefusalTest : public ExportImportTest,
                          public ::testing::WithParamInterface<ExportRefusal> {};

TEST_P(ExportRefusalTest, WritesNothingForAFileItCannotCarry) {
    writeLevel("100", GetParam().file);

    const ProgramRun result = run({"export", "100", "-o", "../out.csv"});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, GetParam().message);
    // The refusal must leave no file behind, not even an empty or half-written one that could
    // later be imported by mistake.
    EXPECT_FALSE(std::filesystem::exists(folder_.root() / "out.csv"));
}

// In the first case record 1 is sound and record 2 claims 26 characters in a field of 25, so the
// message has to name the second. In the second case the file is 287 bytes long: one record of 280
// and the seven letters of "partial".
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRefusalTest,
    ::testing::Values(
        ExportRefusal{
            "LengthAboveCapacity",
            bankBytes({FixtureRecord(1, 1, 0), FixtureRecord(1, 2, 0).lengthByte(kAnswers[1], 26)}),
            "qbank: level 100 (dane100.dat): record 2: answer2: length byte 26 is "
            "above the field's capacity of 25\n"
            "qbank: nothing exported: the file holds what an export cannot carry\n"},
        ExportRefusal{"PartialLastRecord", bankBytes(plainRecords(1), "partial"),
                      "qbank: level 100 (dane100.dat): partial last record (7 bytes)\n"
                      "qbank: nothing exported: the file holds what an export cannot carry\n"}),
    [](const auto& testCase) { return testCase.param.label; });

// A backup, or a level file elsewhere, is exported by its path under the name of the level
// file it belongs to, so that the workbook or JSON imports into that level as it is.
TEST_F(ExportImportTest, AFileByPathIsExportedUnderItsLevelFilesName) {
    // Five random records and the three extremes make the 8 that the report below counts.
    const Bytes backup = randomBank(20261214, 5);
    // Level 500 itself holds something else, so an export that took the level's own file instead
    // of the path given would fail the comparison.
    writeLevel("500", bankBytes(plainRecords(2)));
    writeBytes(folder_.bank() / "dane500.dat.~qr12b", backup);
    std::filesystem::create_directory(folder_.root() / "old");
    writeBytes(folder_.root() / "old" / "dane500.dat", backup);

    // One source is a backup in the bank's folder, the other a level file in another folder; both
    // must be traced back to the name dane500.dat.
    for (const std::string source : {"dane500.dat.~qr12b", "../old/dane500.dat"}) {
        // CSV is left out because it cannot say which level it holds, and that is what this test
        // is about.
        for (const std::string file : {"../backup.xlsx", "../backup.json"}) {
            SCOPED_TRACE(source + " to " + file);
            const ProgramRun exported = run({"export", source, "-o", file});
            ASSERT_EQ(exported.exitStatus, 0) << exported.err;
            // The report names the path as it was typed, not a level, because the path is what was
            // read.
            EXPECT_EQ(exported.out, source + ": 8 records exported to " + file + "\n");
            // Puts other records back on each pass. Without it the level would already hold the
            // backup's bytes from the pass before, and an import that did nothing would pass.
            writeLevel("500", bankBytes(plainRecords(2)));

            // There is no --other-level here: the import succeeds because the file says
            // dane500.dat and not the name of the backup.
            const ProgramRun imported = run({"import", "500", file});

            ASSERT_EQ(imported.exitStatus, 0) << imported.err;
            EXPECT_TRUE(readBytes(levelFile("500")) == backup);
        }
    }
    EXPECT_TRUE(readBytes(folder_.bank() / "dane500.dat.~qr12b") == backup);  // only read
}

TEST_F(ExportImportTest, AMissingLevelIsNotExported) {
    const ProgramRun result = run({"export", "750"});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "qbank: level 750 (dane750.dat): File not found.\n");
}

TEST_F(ExportImportTest, AMissingImportFileLeavesTheBank) {
    writeLevel("100", bankBytes(plainRecords(1)));
    const auto before = bankSnapshot();

    const ProgramRun result = run({"import", "100", "../none.csv"});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "qbank: ../none.csv: File not found.\n");
    // A mistyped file name must not cost the level its records: nothing may be cleared before the
    // import file has been read.
    EXPECT_EQ(bankSnapshot(), before);
}

// --- the authoring cases: what maintainers' files and shells really give ----------------------

// One run of qbank on a bank and files beside it, and what it must leave. Every case here was
// a silent loss or a refusal without a hint before.
struct AuthoringCase {
    // Also the name of the test, so it must be unique in the list and made of letters and digits.
    std::string label;
    // The key is the amount as text: "100" becomes the file dane100.dat in the bank.
    std::map<std::string, Bytes> levels;       // level text -> its file, before the run
    std::map<std::string, std::string> files;  // beside the bank ("../NAME" in the arguments)
    std::vector<std::string> arguments;
    ProgramStreams streams;
    int exitStatus = 0;
    // An empty value is a demand here: standard error must then be empty. A run that is meant to
    // warn has to name its warning even when it succeeds.
    std::string errHas;  // in standard error; empty: standard error stays empty
    // A part of standard output; when empty it asks for nothing, since every text contains the
    // empty one.
    std::string outHas;  // in standard output
    // The bank folder afterwards (file name -> bytes); nothing: as it was before.
    std::optional<std::map<std::string, Bytes>> bankAfter = {};
    // Leftovers and backups by their full file names. They are part of the bank's state before the
    // run, so they must still be there when bankAfter is not given.
    std::map<std::string, Bytes> otherBankFiles = {};  // beside the levels' files, before the run
};

void PrintTo(const AuthoringCase& value, std::ostream* out) {
    *out << value.label;
}

// Rows are numbered from 1 and "between" is added after each of them, the last included. A count
// of 0 gives the header alone. A shorter result is the exact beginning of a longer one, which
// authoringCases relies on to cut rows out.
std::string csvRows(std::size_t count, std::string_view between = "") {
    std::string csv = std::string(kHeader) + "\r\n";
    for (std::size_t i = 1; i <= count; ++i) {
        csv += "1," + std::to_string(i) + ",q,,,,,0,0,\r\n";
        csv += between;
    }
    return csv;
}

// The bytes that an import of csvRows(count) must leave: status 1, numbers from 1, the question
// "q", zeros elsewhere. The two functions have to be changed together.
Bytes recordsOf(std::size_t count) {
    std::vector<RecordBytes> records;
    for (std::size_t i = 1; i <= count; ++i) {
        records.push_back(zeroRecord(1, static_cast<std::uint32_t>(i), "q", {}, 0, 0));
    }
    return joined(records);
}

std::string utf16LittleEndian(std::string_view ascii) {
    // FF FE is the byte-order mark of little-endian UTF-16. Each character then becomes its own
    // byte and a zero byte, so "s" gives 73 00; this holds for ASCII alone, as the zero is the
    // high half.
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

std::string withSeparator(std::string text, char separator) {
    // Replaces every comma, including one inside a text, so it suits rows such as those of
    // csvRows, whose texts have none.
    std::replace(text.begin(), text.end(), ',', separator);
    return text;
}

ProgramStreams closedOutput() {
    ProgramStreams streams;
    streams.outputClosed = true;
    return streams;
}

ProgramStreams fedWith(std::string input) {
    ProgramStreams streams;
    // Copies of the case share one string through the pointer. GoogleTest copies its parameters,
    // and the largest input in the list is over 64 MiB.
    streams.input = std::make_shared<const std::string>(std::move(input));
    return streams;
}

// Builds the list in steps: the cases that can be written out as a table, then those made by
// helpers and loops, then those that depend on the platform. Their order does not matter, as each
// test starts from a bank it fills itself.
std::vector<AuthoringCase> authoringCases() {
    const Bytes one = bankBytes(plainRecords(1));
    const std::map<std::string, Bytes> level100{{"100", one}};
    // The expected folder when exactly one level file is left in it. A leftover temporary file
    // would make the comparison fail, because the whole folder is compared.
    const auto bankOf = [](std::string level, Bytes bytes) {
        return std::optional<std::map<std::string, Bytes>>{{{"dane" + level + ".dat", bytes}}};
    };
    std::string fullWithBlankLines = csvRows(1750);
    // The substr drops the header and rows 1 to 1750 of the full text, so rows 1751 to 3500 follow
    // the two blank lines. The file then has 3503 lines but 3500 records: an import that counted
    // lines against the cap would refuse it.
    fullWithBlankLines += "\r\n\r\n" + csvRows(3500).substr(csvRows(1750).size());
    // What LongerQuestionOverLeftovers must give. Its raw column sets bytes 11, 12 and 14, left
    // from a time when the question was shorter. The four letters of "abcd" now cover 11 and 12,
    // so those two give way to the text, and 14 lies beyond it and keeps its 0x43.
    RecordBytes lengthened = zeroRecord(1, 1, "abcd", {}, 0, 0);
    lengthened[14] = 0x43;
    // The values follow the order of AuthoringCase's members; the "{}" after the arguments stands
    // for ordinary streams. A case that stops after the expected output requires the bank to stay
    // as it was. An export to a closed pipe fails with status 1, as its data would be cut short,
    // while listings such as show and status end with 0. The input of 64 * 1024 * 1024 + 1 blanks
    // is one byte over the limit.
    std::vector<AuthoringCase> cases{
        // Blank lines are no rows, and the cap counts records.
        {"BlankLineAfterEachRow",
         level100,
         {{"sheet.csv", csvRows(2000, "\r\n")}},
         {"import", "100", "../sheet.csv"},
         {},
         0,
         "",
         "imported 2000 records",
         bankOf("100", recordsOf(2000))},
        {"TwoBlankLinesInAFullLevel",
         level100,
         {{"sheet.csv", fullWithBlankLines}},
         {"import", "100", "../sheet.csv"},
         {},
         0,
         "",
         "imported 3500 records",
         bankOf("100", recordsOf(3500))},
        {"SpreadsheetEmptyRows",
         level100,
         {{"sheet.csv", csvRows(2, ",,,,,,,,,\r\n")}},
         {"import", "100", "../sheet.csv"},
         {},
         0,
         "",
         "imported 2 records",
         bankOf("100", recordsOf(2))},
        // Output is never silently lost.
        {"ExportToAClosedPipe",
         level100,
         {},
         {"export", "100"},
         closedOutput(),
         1,
         "qbank: standard output: the text could not all be written",
         ""},
        {"JsonExportToAClosedPipe",
         level100,
         {},
         {"export", "100", "--format", "json"},
         closedOutput(),
         1,
         "qbank: standard output",
         ""},
        // A listing that its reader stops reading ("| head") has ended as it meant to.
        {"ShowToAClosedPipe", level100, {}, {"show", "100"}, closedOutput(), 0, "", ""},
        {"ShowJsonToAClosedPipe",
         level100,
         {},
         {"show", "100", "--json"},
         closedOutput(),
         0,
         "",
         ""},
        {"StatusToAClosedPipe", level100, {}, {"status"}, closedOutput(), 0, "", ""},
        {"CheckToAClosedPipe", level100, {}, {"check"}, closedOutput(), 0, "", ""},
        {"HistoryToAClosedPipe", level100, {}, {"history"}, closedOutput(), 0, "", ""},
        {"HelpToAClosedPipe", level100, {}, {"--help"}, closedOutput(), 0, "", ""},
        {"DiffToAClosedPipe",
         level100,
         {{"two.csv", csvRows(2)}},
         {"diff", "100", "../two.csv"},
         closedOutput(),
         1,  // what diff says: an import would change the level
         "",
         ""},
        {"DashIsStandardOutput",
         level100,
         {},
         {"export", "100", "-o", "-"},
         {},
         0,
         "",
         std::string("\xEF\xBB\xBF") + kHeader},
        // A flag cannot be switched off by a value, nor take an option for a folder.
        {"DryRunEqualsNo",
         level100,
         {{"one.csv", csvRows(1)}},
         {"import", "100", "../one.csv", "--dry-run=no"},
         {},
         2,
         "qbank: option '--dry-run' takes no value (see qbank import --help)\n",
         ""},
        {"DryRunGivenTwiceWithFalse",
         level100,
         {{"one.csv", csvRows(1)}},
         {"import", "100", "../one.csv", "--dry-run", "--dry-run=false"},
         {},
         2,
         "option '--dry-run' given twice",
         ""},
        {"DirTakesNoOption",
         level100,
         {},
         {"status", "--dir", "--json"},
         {},
         2,
         "option '--dir' needs a value, not the option '--json'",
         ""},
        // A level is named on purpose.
        {"TypoLevel",
         level100,
         {{"one.csv", csvRows(1)}},
         {"import", "5000", "../one.csv"},
         {},
         2,
         "level 5000 (dane5000.dat): none of the fifteen prize levels, and it has no file; "
         "give --new-level to make it",
         ""},
        {"EmptyLevel",
         level100,
         {{"one.csv", csvRows(1)}},
         {"import", "", "../one.csv"},
         {},
         2,
         "give --new-level",
         ""},
        {"LevelWithABlank",
         level100,
         {{"one.csv", csvRows(1)}},
         {"import", "50 0", "../one.csv"},
         {},
         2,
         "give --new-level",
         ""},
        {"NewLevelOnPurpose",
         level100,
         {{"one.csv", csvRows(1)}},
         {"import", "5000", "../one.csv", "--new-level"},
         {},
         0,
         "",
         "imported 1 record",
         std::optional<std::map<std::string, Bytes>>{
             {{"dane100.dat", one}, {"dane5000.dat", recordsOf(1)}}}},
        {"PrizeLevelWithoutAFile",
         {},
         {{"one.csv", csvRows(1)}},
         {"import", "750", "../one.csv"},
         {},
         2,
         "give --new-level",
         ""},
        {"ExistingLevelOutsideThePrizes",
         {{"750", one}},
         {{"one.csv", csvRows(1)}},
         {"import", "750", "../one.csv"},
         {},
         0,
         "",
         "imported 1 record",
         bankOf("750", recordsOf(1))},
        {"JsonOfAnotherLevel",
         level100,
         {{"500.json", "{\"file\":\"dane500.dat\",\"questions\":[]}"}},
         {"import", "100", "../500.json"},
         {},
         1,
         "qbank: ../500.json: the questions of dane500.dat, not of level 100 (dane100.dat); give "
         "--other-level to import them all the same",
         ""},
        {"JsonOfAnotherLevelOnPurpose",
         level100,
         {{"500.json", "{\"file\":\"dane500.dat\",\"questions\":[]}"}},
         {"import", "100", "../500.json", "--other-level", "--allow-empty"},
         {},
         0,
         "",
         "imported 0 records",
         bankOf("100", {})},
        // -o never writes over the bank.
        {"OutputOverTheBank",
         {{"500", one}},
         {},
         {"export", "500", "--format", "csv", "-o", "dane500.dat"},
         {},
         2,
         "qbank: dane500.dat: the name of a question bank file",
         ""},
        {"OutputOverAnotherLevel",
         {{"500", one}, {"100", one}},
         {},
         {"export", "500", "--format", "csv", "-o", "./DANE100.DAT"},
         {},
         2,
         "the name of a question bank file",
         ""},
        // Nor over any other name of the bank's own forms, in any folder, nor a name that
        // Windows reads as one (trailing dots and blanks dropped).
        {"OutputOverABackup",
         {{"500", one}},
         {},
         {"export", "500", "--format", "csv", "-o", "dane500.dat.~qr4242b"},
         {},
         2,
         "qbank: dane500.dat.~qr4242b: the name of a question bank file",
         "",
         std::nullopt,
         {{"dane500.dat.~qr4242b", one}}},
        {"OutputNamedAsATemporaryFileElsewhere",
         {{"500", one}},
         {},
         {"export", "500", "--format", "csv", "-o", "../dane100.dat.~qr17-2"},
         {},
         2,
         "the name of a question bank file",
         ""},
        {"OutputNamedAsAShortTemporaryFile",
         {{"500", one}},
         {},
         {"export", "500", "--format", "csv", "-o", "../~qr0123abcd.77bb2"},
         {},
         2,
         "the name of a question bank file",
         ""},
        {"OutputWithATrailingDot",
         {{"500", one}},
         {},
         {"export", "500", "--format", "csv", "-o", "dane500.dat."},
         {},
         2,
         "the name of a question bank file",
         ""},
        {"OutputWithATrailingBlank",
         {{"500", one}},
         {},
         {"export", "500", "--format", "csv", "-o", "dane500.dat "},
         {},
         2,
         "the name of a question bank file",
         ""},
        {"OutputWithTrailingDots",
         {{"500", one}},
         {},
         {"export", "500", "--format", "csv", "-o", "Dane500.DAT..."},
         {},
         2,
         "the name of a question bank file",
         ""},
        // -o where no file can go says what to do.
        {"OutputIsAFolder",
         level100,
         {},
         {"export", "100", "-o", ".."},
         {},
         2,
         "qbank: ..: a folder; name a file in it, such as ",
         ""},
        {"OutputInAMissingFolder",
         level100,
         {},
         {"export", "100", "-o", "../nodir/x.csv"},
         {},
         2,
         "qbank: ../nodir/x.csv: there is no folder ../nodir/; make it first",
         ""},
        // A path where the level goes.
        {"PathWhereTheLevelGoes",
         level100,
         {{"l500.csv", csvRows(1)}},
         {"import", "../l500.csv", "500"},
         {},
         2,
         "qbank: '../l500.csv' is not a level: a level is a prize amount such as 500, whose "
         "file is dane500.dat in the bank's folder (--dir)\nqbank: the level comes first: "
         "qbank import 500 ../l500.csv\n",
         ""},
        {"ShowOfAPathNotEndingInDat",
         level100,
         {{"l500.csv", csvRows(1)}},
         {"show", "../l500.csv"},
         {},
         2,
         "qbank: '../l500.csv' is not a level: a level is a prize amount such as 500",
         ""},
        // An empty level is made on purpose only.
        {"HeaderOnly",
         level100,
         {{"empty.csv", csvRows(0)}},
         {"import", "100", "../empty.csv"},
         {},
         1,
         "qbank: ../empty.csv: no records; importing it would leave level 100 (dane100.dat) "
         "empty; give --allow-empty if that is what you mean",
         ""},
        {"HeaderOnlyDryRun",
         level100,
         {{"empty.csv", csvRows(0)}},
         {"import", "100", "../empty.csv", "--dry-run"},
         {},
         1,
         "give --allow-empty",
         ""},
        {"HeaderOnlyOnPurpose",
         level100,
         {{"empty.csv", csvRows(0)}},
         {"import", "100", "../empty.csv", "--allow-empty"},
         {},
         0,
         "",
         "imported 0 records",
         bankOf("100", {})},
        // --encoding only where it means something.
        {"Windows1250SaidOfUtf8",
         level100,
         {{"sheet.csv",
           std::string(kHeader) + "\r\n1,1,Ile n\xC3\xB3g ma paj\xC4\x85k?,,,,,0,0,\r\n"}},
         {"import", "100", "../sheet.csv", "--encoding", "windows-1250"},
         {},
         2,
         "qbank: ../sheet.csv: UTF-8 with letters beyond ASCII, not Windows-1250",
         ""},
        {"Windows1250SaidOfJson",
         level100,
         {{"q.json", "{\"questions\":[]}"}},
         {"import", "100", "../q.json", "--encoding", "windows-1250"},
         {},
         2,
         "qbank: ../q.json: --encoding is for CSV files; JSON is always UTF-8",
         ""},
        {"Utf8SaidOfXlsx",
         level100,
         {{"q.xlsx", std::string("PK\x03\x04", 4) + std::string(40, '\0')}},
         {"import", "100", "../q.xlsx", "--encoding", "utf-8"},
         {},
         2,
         "qbank: ../q.xlsx: --encoding is for CSV files; an .xlsx workbook says",
         ""},
        // A file's content tells what its name or a pipe does not.
        {"XlsxNamedCsv",
         level100,
         {{"book.csv", std::string("PK\x03\x04", 4) + std::string(40, '\0')}},
         {"import", "100", "../book.csv"},
         {},
         2,
         "qbank: ../book.csv: holds an .xlsx workbook (a zip file), not CSV text; give --format "
         "xlsx or rename the file to match",
         ""},
        {"JsonOnStandardInput",
         level100,
         {},
         {"import", "100", "-"},
         fedWith("\xEF\xBB\xBF {\"file\":\"dane100.dat\",\"questions\":[{\"number\":1,\"status\":1,"
                 "\"available\":0,\"question\":\"q\",\"answers\":[\"\",\"\",\"\",\"\"],"
                 "\"extra\":0,\"raw\":\"\"}]}"),
         0,
         "",
         "imported 1 record from standard input",
         bankOf("100", recordsOf(1))},
        // A header that is nearly right names what differs.
        {"UppercaseHeader",
         level100,
         {{"sheet.csv", "Status" + csvRows(1).substr(6)}},
         {"import", "100", "../sheet.csv"},
         {},
         1,
         "but its field 1 is 'Status', not 'status': the header's names are written in "
         "lowercase",
         ""},
        {"ExcelTrailingSeparators",
         level100,
         {{"sheet.csv", std::string(kHeader) + ",,\r\n1,1,q,,,,,0,0,,,\r\n"}},
         {"import", "100", "../sheet.csv"},
         {},
         1,
         "but its 2 empty fields after raw (separators at the line's end, as Excel adds to "
         "rows): delete them from every line",
         ""},
        {"MissingHeaderField",
         level100,
         {{"sheet.csv", "status;number;question\r\n"}},
         {"import", "100", "../sheet.csv"},
         {},
         1,
         "but its field 4 (answer1) is missing: the header has only 3 fields",
         ""},
        // Pipes are read to their end.
        {"StandardInput",
         level100,
         {},
         {"import", "100", "-"},
         fedWith(csvRows(3500)),
         0,
         "",
         "level 100 (dane100.dat): imported 3500 records from standard input",
         bankOf("100", recordsOf(3500))},
        {"StandardInputOver64MiB",
         level100,
         {},
         {"import", "100", "-"},
         fedWith(std::string(64 * 1024 * 1024 + 1, ' ')),
         1,
         "qbank: standard input: larger than 64 MiB",
         ""},
        // The edited text wins over the leftovers it now covers.
        {"LongerQuestionOverLeftovers",
         level100,
         {{"edited.csv", std::string(kHeader) + "\r\n1,1,abcd,,,,,0,0,11=4142 14=43\r\n"}},
         {"import", "100", "../edited.csv"},
         {},
         0,
         "",
         "imported 1 record from ../edited.csv; longer texts replaced 2 bytes of leftovers",
         bankOf("100", joined({lengthened}))},
        // A leftover beside the level's file is no part of it.
        {"ExportBesideALeftover",
         level100,
         {},
         {"export", "100", "--format", "json"},
         {},
         0,
         "qbank: warning: level 100 (dane100.dat): temporary files of a rewrite (the next "
         "restore of the level removes those whose writer has ended): dane100.dat.~qr4000000",
         "{\"file\":\"dane100.dat\",\"questions\":[\n{\"number\":1,\"status\":1,\"available\":0,"
         "\"question\":\"Question 1\"",
         std::nullopt,
         {{"dane100.dat.~qr4000000", one}}},
        {"ExportBesideABackup",
         level100,
         {},
         {"export", "100", "--format", "json"},
         {},
         0,
         "qbank: warning: level 100 (dane100.dat): dane100.dat.~qr4000000b: a backup of the "
         "level's earlier questions",
         "{\"file\":\"dane100.dat\",\"questions\":[\n{\"number\":1,\"status\":1,\"available\":0,"
         "\"question\":\"Question 1\"",
         std::nullopt,
         {{"dane100.dat.~qr4000000b", one}}},
        // Spreadsheets' own formats.
        {"Semicolons",
         level100,
         {{"sheet.csv", withSeparator(csvRows(2), ';')}},
         {"import", "100", "../sheet.csv"},
         {},
         0,
         "",
         "imported 2 records",
         bankOf("100", recordsOf(2))},
        {"UnicodeText",
         level100,
         {{"sheet.csv", utf16LittleEndian(withSeparator(csvRows(2), '\t'))}},
         {"import", "100", "../sheet.csv"},
         {},
         0,
         "",
         "imported 2 records",
         bankOf("100", recordsOf(2))},
        {"PlainCsvInWindows1250",
         level100,
         {{"sheet.csv", std::string(kHeader) + "\r\n1,1,\xBF\xF3\xB3w,,,,,0,0,\r\n"}},
         {"import", "100", "../sheet.csv"},
         {},
         1,
         "qbank: ../sheet.csv:2:5: not UTF-8; a file saved in Windows-1250 (a spreadsheet's "
         "plain CSV) is read with --encoding windows-1250",
         ""},
        {"PlainCsvInWindows1250Said",
         level100,
         {{"sheet.csv", std::string(kHeader) + "\r\n1,1,\xBF\xF3\xB3w,,,,,0,0,\r\n"}},
         {"import", "100", "../sheet.csv", "--encoding", "windows-1250"},
         {},
         0,
         "",
         "imported 1 record",
         bankOf("100", joined({zeroRecord(1, 1, "\xBF\xF3\xB3w", {}, 0, 0)}))},
        // Problems in file order.
        {"JsonProblemsInFileOrder",
         level100,
         {{"q.json",
           "{\"questions\":[\n{\"raw\":\"zz\",\"number\":1,\"status\":70000,"
           "\"available\":0,\"question\":\"q\",\"answers\":[\"\",\"\",\"\",\"\"],"
           "\"extra\":0}\n]}"}},
         {"import", "100", "../q.json"},
         {},
         1,
         "qbank: ../q.json:2:8: record 1, raw: run 1 'zz': not OFFSET=HEX (runs are separated "
         "by single blanks)\nqbank: ../q.json:2:33: record 1, status:",
         ""},
        // A CSV file cannot say its level; the report says whose word the level is.
        {"CsvLevelIsTheCommandLines",
         level100,
         {{"sheet.csv", csvRows(2)}},
         {"import", "100", "../sheet.csv"},
         {},
         0,
         "",
         "imported 2 records from ../sheet.csv; the file does not say which level it holds, so "
         "the level is the one given on the command line\n",
         bankOf("100", recordsOf(2))},
    };
    // Workbooks: the sheet is chosen by its name and says its level; a number in a text
    // column is taken for what the spreadsheet shows.
    const auto workbook = [](std::vector<FixtureSheet> sheets) {
        return workbookBytes(FixtureWorkbook{std::move(sheets)});
    };
    // Numbers run from "first", so rowsOf(2) matches recordsOf(2), while rowsOf(1, 7) is a single
    // record numbered 7. The cases use the latter as a decoy: if the wrong sheet is read, the bank
    // ends up visibly different.
    const auto rowsOf = [](unsigned count, unsigned first = 1) {
        std::vector<FixtureRow> rows;
        for (unsigned i = first; i < first + count; ++i) {
            rows.push_back(plainRow(i));
        }
        return rows;
    };
    const auto withAnswers = [](std::vector<FixtureCell> answers) {
        FixtureRow row = plainRow(1);
        // Column 3 is the first answer, after status, number and question. A list of more than
        // four answers would run on into extra and available.
        std::copy(answers.begin(), answers.end(), row.begin() + 3);
        return std::vector<FixtureRow>{row};
    };
    // Adds a case that imports a workbook into level 100, which starts with one record. Passing
    // nullopt for bankAfter means that this record must still be there. Nothing is asked of
    // standard output.
    const auto importOf = [&](std::string label, std::string file, int status, std::string errHas,
                              std::optional<std::map<std::string, Bytes>> bankAfter,
                              std::vector<std::string> options = {}) {
        std::vector<std::string> arguments{"import", "100", "../book.xlsx"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        cases.push_back({std::move(label),
                         level100,
                         {{"book.xlsx", std::move(file)}},
                         std::move(arguments),
                         {},
                         status,
                         std::move(errHas),
                         "",
                         std::move(bankAfter)});
    };
    // A workbook says its level by the name of its sheet, as JSON does by its "file" key, and the
    // same check applies.
    importOf("SheetOfAnotherLevel", workbook({{"dane500.dat", rowsOf(2)}}), 1,
             "qbank: ../book.xlsx: the questions of dane500.dat, not of level 100 (dane100.dat); "
             "give --other-level to import them all the same",
             std::nullopt);
    // The sheet's name in capitals is still that of level 500; --other-level is what lets it into
    // level 100.
    importOf("SheetOfAnotherLevelOnPurpose", workbook({{"DANE500.DAT", rowsOf(2)}}), 0, "",
             bankOf("100", recordsOf(2)), {"--other-level"});
    // The decoy stands first and its name merely begins like the level's file. The sheet has to be
    // picked by its full name, not by position or by a matching beginning.
    importOf("CopyOfTheSheetPlacedFirst",
             workbook({{"dane100.dat_2", rowsOf(1, 7)}, {"dane100.dat", rowsOf(2)}}), 0, "",
             bankOf("100", recordsOf(2)));
    // As above, with the copy hidden and the right sheet's name starting with a capital: the match
    // with dane100.dat does not depend on case.
    importOf("HiddenCopyOfTheSheetPlacedFirst",
             workbook({{"dane100.dat (2)", rowsOf(1, 7), true}, {"Dane100.dat", rowsOf(2)}}), 0, "",
             bankOf("100", recordsOf(2)));
    // With two sheets and no matching name the import does not fall back on the first one; it
    // lists the names so that the user can choose with --sheet.
    importOf("SeveralSheetsNoneForTheLevel",
             workbook({{"Arkusz1", rowsOf(1, 7)}, {"Arkusz2", rowsOf(2)}}), 1,
             "qbank: ../book.xlsx: 2 sheets, and none named \"dane100.dat\" after the level's "
             "file: \"Arkusz1\", \"Arkusz2\"; give --sheet NAME to say which holds the level\n"
             "qbank: nothing imported; level 100 (dane100.dat) is left untouched\n",
             std::nullopt);
    // --sheet is also compared without regard to case: "arkusz2" finds "Arkusz2". Its name says no
    // level, so --other-level is not needed.
    importOf("SheetChosenByName", workbook({{"Arkusz1", rowsOf(1, 7)}, {"Arkusz2", rowsOf(2)}}), 0,
             "", bankOf("100", recordsOf(2)), {"--sheet", "arkusz2"});
    // The workbook does have a sheet for the level, but a --sheet that finds nothing is an error
    // and does not fall back on that one.
    importOf("SheetChosenThatIsNotThere",
             workbook({{"Arkusz1", rowsOf(1, 7)}, {"dane100.dat", rowsOf(2)}}), 1,
             "qbank: ../book.xlsx: no sheet named \"Arkusz3\"; the workbook's sheets: "
             "\"Arkusz1\", \"dane100.dat\"\n",
             std::nullopt, {"--sheet", "Arkusz3"});
    // Choosing a sheet by name does not lift the check of its level: dane200.dat would still need
    // --other-level.
    importOf("SheetChosenOfAnotherLevel",
             workbook({{"dane100.dat", rowsOf(1, 7)}, {"dane200.dat", rowsOf(2)}}), 1,
             "the questions of dane200.dat, not of level 100 (dane100.dat)", std::nullopt,
             {"--sheet", "dane200.dat"});
    // Added by hand because importOf always imports a workbook and this file is CSV.
    cases.push_back({"SheetOfACsvFile",
                     level100,
                     {{"sheet.csv", csvRows(2)}},
                     {"import", "100", "../sheet.csv", "--sheet", "dane100.dat"},
                     {},
                     2,
                     "qbank: --sheet chooses a sheet of an .xlsx file, and this file is read as "
                     "CSV\n",
                     ""});
    // A spreadsheet stores a date as a count of days, and 46024 is 2026-01-02. Imported as it is,
    // the answer would read "46024" where the user saw a date. Cell D2 is the first answer of the
    // first row below the header.
    importOf("DateInAnAnswer",
             workbook({{"dane100.dat", withAnswers({numberCell("46024", kDateStyle)})}}), 1,
             "qbank: ../book.xlsx:D2: record 1, answer1: a date (2026-01-02), stored as the "
             "number 46024; a text column takes text: format the cell as text and type it "
             "again\n",
             std::nullopt);
    // A time is a fraction of a day, so 0.5 is 12:00. Two empty cells before it move the value to
    // the third answer, column F.
    importOf("TimeInAnAnswer",
             workbook({{"dane100.dat", withAnswers({{}, {}, numberCell("0.5", kTimeStyle)})}}), 1,
             "qbank: ../book.xlsx:F2: record 1, answer3: a time (12:00), stored as the number 0.5",
             std::nullopt);
    // The same stored 0.5 as in the case above, but this style shows 50%: the message depends on
    // the cell's format and not on the number alone.
    importOf("PercentageInAnAnswer",
             workbook({{"dane100.dat", withAnswers({{}, numberCell("0.5", kPercentStyle)})}}), 1,
             "qbank: ../book.xlsx:E2: record 1, answer2: a percentage (50%), stored as the number "
             "0.5",
             std::nullopt);
    // The message quotes the format itself, with the currency sign inside it, whose letter beyond
    // ASCII must come through as UTF-8. The fourth answer is column G.
    importOf("MoneyInAnAnswer",
             workbook({{"dane100.dat", withAnswers({{}, {}, {}, numberCell("5", kMoneyStyle)})}}),
             1,
             "qbank: ../book.xlsx:G2: record 1, answer4: an amount of money in the format "
             "\"#,##0.00\\ \"z\xC5\x82\"\", stored as the number 5",
             std::nullopt);
    // The format "0.00" shows 1.50 where 1.5 is stored, so the digits on the screen and those in
    // the file differ, and the import asks instead of picking one.
    importOf("StyledNumberInAnAnswer",
             workbook({{"dane100.dat", withAnswers({numberCell("1.5", kTwoDecimalsStyle)})}}), 1,
             "answer1: a number in the format \"0.00\", stored as the number 1.5", std::nullopt);
    // Sixteen digits, one more than a spreadsheet keeps.
    importOf("NumberOfMoreThan15DigitsInAnAnswer",
             workbook({{"dane100.dat", withAnswers({numberCell("1234567890123456")})}}), 1,
             "qbank: ../book.xlsx:D2: record 1, answer1: the number 1234567890123456, whose "
             "digits a spreadsheet does not keep (at most 15) or show in full",
             std::nullopt);
    // The stored 3.2999999999999998 is the nearest binary number to 3.3, and rounded to 15 digits
    // it is 3.3 again; 1E-3 is written out as 0.001. A number in a cell of text format is taken as
    // its digits, so 7 stays "7".
    importOf(
        "PlainNumbersInAnswersAreTheDigitsShown",
        workbook({{"dane100.dat", withAnswers({numberCell("12"), numberCell("3.2999999999999998"),
                                               numberCell("1E-3"), numberCell("7", kTextStyle)})}}),
        0, "", bankOf("100", joined({zeroRecord(1, 1, "q", {"12", "3.3", "0.001", "7"}, 0, 0)})));
    {
        FixtureWorkbook rewritten{{{"dane100.dat", rowsOf(1, 7)}}};
        // Puts a second part of the same name into the zip, with other rows than the first.
        // Programs may differ in which of the two they read, so the import refuses the workbook
        // and does not pick one.
        rewritten.appendedFirstSheet = rowsOf(2);
        importOf("ZipWithAPartGivenTwice", workbookBytes(rewritten), 1,
                 "qbank: ../book.xlsx: the zip holds two parts named xl/worksheets/sheet1.xml",
                 std::nullopt);
    }
    for (const auto& [label, encoding] :
         std::vector<std::pair<std::string, FixtureWorkbook::Encoding>>{
             {"PartsWithAByteOrderMark", FixtureWorkbook::Encoding::Utf8WithMark},
             {"PartsInUtf16LittleEndian", FixtureWorkbook::Encoding::Utf16LittleEndian},
             {"PartsInUtf16BigEndian", FixtureWorkbook::Encoding::Utf16BigEndian}}) {
        std::vector<FixtureRow> rows = rowsOf(2);
        // Row index 1 is the second record and column 2 its question. The letters beyond ASCII
        // matter: in plain ASCII a wrong decoding of the parts could go unnoticed.
        rows[1][2].text = "Ile n\xC3\xB3g ma paj\xC4\x85k?";
        FixtureWorkbook book{{{"dane100.dat", rows}}};
        // The same rows in three encodings must give the same bank, in which ó is the byte F3 and
        // ą is B9.
        book.encoding = encoding;
        importOf(label, workbookBytes(book), 0, "",
                 bankOf("100", joined({zeroRecord(1, 1, "q", {}, 0, 0),
                                       zeroRecord(1, 2, "Ile n\xF3g ma paj\xB9k?", {}, 0, 0)})));
    }
    // The case is added only where standardInputDevice gives a name. That name does not end in
    // .csv, so the arguments say the format.
    if (const std::string device = standardInputDevice(); !device.empty()) {
        // A pipe's size says nothing of what comes through it.
        cases.push_back({"StandardInputByItsFileName",
                         level100,
                         {},
                         {"import", "100", device, "--format", "csv"},
                         fedWith(csvRows(3500)),
                         0,
                         "",
                         "imported 3500 records",
                         bankOf("100", recordsOf(3500))});
    }
#ifndef _WIN32
    // A full disk is no reader that stopped: a listing cut short by it is an error. (Windows
    // has no device that refuses every write.)
    ProgramStreams full;
    full.outputFull = true;
    cases.push_back({"ShowToAFullDisk",
                     level100,
                     {},
                     {"show", "100"},
                     full,
                     1,
                     "qbank: standard output: the text could not all be written",
                     ""});
#endif
    return cases;
}

class AuthoringTest : public ExportImportTest,
                      public ::testing::WithParamInterface<AuthoringCase> {};

TEST_P(AuthoringTest, NothingIsDroppedOrBent) {
    const AuthoringCase& c = GetParam();
    // The bank and the files beside it are complete before the snapshot below; whatever changes
    // after it was done by the run.
    for (const auto& [level, bytes] : c.levels) {
        writeLevel(level, bytes);
    }
    for (const auto& [name, bytes] : c.otherBankFiles) {
        writeBytes(folder_.bank() / name, bytes);
    }
    for (const auto& [name, content] : c.files) {
        besideBank(name, content);
    }
    // The history is left out of both snapshots, so the expected folders need to list nothing but
    // the bank's own files.
    const auto before = snapshotBesideHistory();

    // Run with the case's own streams, in the bank's folder; this is why the arguments reach the
    // files beside it as "../NAME".
    const ProgramRun result = runQbankProgram(c.arguments, folder_.bank(), c.streams);

    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    // Without this branch an empty errHas would match whatever is printed, and a needless warning
    // would go unnoticed.
    if (c.errHas.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_THAT(result.err, HasSubstr(c.errHas));
    }
    EXPECT_THAT(result.out, HasSubstr(c.outHas));
    // Without an expected folder the state before the run is the expectation, so a refusal has to
    // leave every file byte for byte as it was.
    EXPECT_TRUE(snapshotBesideHistory() == c.bankAfter.value_or(before))
        << "the bank folder holds " << ::testing::PrintToString([&] {
               // On failure this lists names and sizes only; the files themselves may be hundreds
               // of kilobytes long.
               std::vector<std::string> names;
               for (const auto& [name, bytes] : snapshotBesideHistory()) {
                   names.push_back(name + " (" + std::to_string(bytes.size()) + " bytes)");
               }
               return names;
           }());
}

INSTANTIATE_TEST_SUITE_P(Cases, AuthoringTest, ::testing::ValuesIn(authoringCases()),
                         [](const auto& testCase) { return testCase.param.label; });

// -o through links: a link to a file of the bank, symbolic or hard, is refused by what it
// is; a link to any other file is replaced itself, and the file it led to keeps its content.
class OutputLinkTest : public ExportImportTest {
  protected:
    void SetUp() override {
        // The base class sets up first, as the lines after it already write into the bank and
        // beside it.
        ExportImportTest::SetUp();
        writeLevel("500", bankBytes(plainRecords(1)));
        // The links go into a folder of their own, away from both the bank and the file they lead
        // to.
        std::filesystem::create_directories(folder_.root() / "out");
        // A text that no export could produce, so a write through the link would be seen at once.
        besideBank("other.csv", "keep me");
    }

    // False, and the test skipped, when the platform refuses to make the link.
    bool link(bool symbolic, const std::filesystem::path& to, const std::string& name) {
        // With an error code the library reports a refusal instead of throwing, so the caller can
        // skip the test; making symbolic links may need a right that the user lacks.
        std::error_code failed;
        if (symbolic) {
            std::filesystem::create_symlink(to, folder_.root() / "out" / name, failed);
        } else {
            std::filesystem::create_hard_link(to, folder_.root() / "out" / name, failed);
        }
        return !failed;
    }
};

TEST_F(OutputLinkTest, ALinkToABankFileIsRefused) {
    for (const bool symbolic : {true, false}) {
        // The extension gives the export its format, so the refusal is tried for a CSV and for a
        // JSON name.
        const std::string name = symbolic ? "link.csv" : "hard.json";
        if (!link(symbolic, folder_.bank() / "dane500.dat", name)) {
            // GTEST_SKIP returns from the whole test, so after a refused symbolic link the hard
            // link is not tried.
            GTEST_SKIP() << "the platform made no " << (symbolic ? "symbolic" : "hard") << " link";
        }
        // Taken anew on each pass, just before the run whose effect it measures.
        const auto before = bankSnapshot();

        const ProgramRun result = run({"export", "500", "-o", "../out/" + name});

        EXPECT_EQ(result.exitStatus, 2) << name;
        // A hard link keeps no record of the other name. To name dane500.dat here, the program has
        // to find out that both names lead to the same file; resolving the path is not enough.
        EXPECT_EQ(result.err, "qbank: ../out/" + name +
                                  ": another name of the question bank file dane500.dat (a link "
                                  "to it, or the same file); write the export under a name of "
                                  "its own\n");
        EXPECT_TRUE(bankSnapshot() == before) << name;
    }
}

TEST_F(OutputLinkTest, ALinkElsewhereIsReplacedNotWrittenThrough) {
    for (const bool symbolic : {true, false}) {
        const std::string name = symbolic ? "link.csv" : "hard.csv";
        if (!link(symbolic, folder_.root() / "other.csv", name)) {
            GTEST_SKIP() << "the platform made no " << (symbolic ? "symbolic" : "hard") << " link";
        }

        const ProgramRun result = run({"export", "500", "-o", "../out/" + name});

        EXPECT_EQ(result.exitStatus, 0) << result.err;
        // If the export opened the link and wrote, the text would go into other.csv. It has to put
        // a new file in the link's place, which breaks the tie for both kinds of link.
        EXPECT_EQ(readBeside("other.csv"), "keep me") << name;
        // After the symbolic link's run the name must be a file in its own right; for the hard
        // link this holds anyway, and the unchanged other.csv is the proof.
        EXPECT_FALSE(std::filesystem::is_symlink(folder_.root() / "out" / name));
        // Completes the picture: the export did arrive, under the name that used to be the link.
        EXPECT_THAT(readBeside("out/" + name),
                    ::testing::StartsWith("\xEF\xBB\xBF" + std::string(kHeader)));
    }
}

TEST_F(ExportImportTest, FormatComesFromTheNameUnlessGiven) {
    writeLevel("100", bankBytes(plainRecords(1)));
    const std::string csvText = std::string(kHeader) + "\r\n1,1,q,,,,,0,0,\r\n";

    // This call also writes rows.txt, which the next two runs name directly, so it has to stay
    // first.
    const ProgramRun unknown = run({"import", "100", besideBank("rows.txt", csvText)});
    const ProgramRun given = run({"import", "100", "../rows.txt", "--format", "csv"});
    // The format given is believed even though the content is CSV. The file then fails as JSON
    // with status 1, whereas a name that gives no format is status 2.
    const ProgramRun wrong = run({"import", "100", "../rows.txt", "--format", "json"});
    // An export without a known extension must not fall back on a default format, and must not
    // leave out.txt behind.
    const ProgramRun exportUnknown = run({"export", "100", "-o", "../out.txt"});

    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(
        unknown.err,
        "qbank: ../rows.txt: the name ends in none of .csv, .json and .xlsx; give --format\n");
    EXPECT_EQ(given.exitStatus, 0) << given.err;
    EXPECT_EQ(wrong.exitStatus, 1);
    EXPECT_EQ(exportUnknown.exitStatus, 2);
    EXPECT_FALSE(std::filesystem::exists(folder_.root() / "out.txt"));
}

}  // namespace
}  // namespace qbank::test
