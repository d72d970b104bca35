// qbank and spreadsheets, run as a user would: an .xlsx export comes back byte for byte and
// takes an edited cell as meant, its refusals name the cell, a CSV export warns about the
// texts a spreadsheet would change, and an import refuses the error values a spreadsheet
// leaves behind.
#include <algorithm>

#include "export_samples.h"
#include "qbank_test.h"
#include "text_formats/xlsx_sheet.h"

namespace qbank::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using text_formats::SheetCell;
using text_formats::SheetRow;

class SpreadsheetTest : public QbankTest {};

// A sheet of the header and these rows, number columns as numbers where they are digits.
std::string sheetOf(const std::vector<std::vector<std::string>>& values) {
    // The vector starts with one empty row, which becomes the header. Values therefore begin on
    // sheet row 2: values[i] is record i + 1 and sheet row i + 2, the arithmetic behind the cell
    // names expected in the refusals.
    std::vector<SheetRow> rows(1);
    for (const char* name : kColumns) {
        rows[0].cells.push_back({SheetCell::Kind::Text, name});
    }
    for (const auto& row : values) {
        rows.emplace_back();
        for (std::size_t i = 0; i < row.size(); ++i) {
            // An empty text, a sign or any character other than 0 to 9 makes this false, so "-5"
            // and "#N/A" become text cells even in a number column.
            const bool digits =
                !row[i].empty() && row[i].find_first_not_of("0123456789") == std::string::npos;
            // Columns 0, 1, 7 and 8 are status, number, extra and available. An answer such as
            // "12" stays a text cell although it is all digits, because its column holds texts.
            const bool numberColumn = i < 2 || i == 7 || i == 8;
            rows.back().cells.push_back(
                {numberColumn && digits ? SheetCell::Kind::Number : SheetCell::Kind::Text, row[i]});
        }
    }
    return text_formats::writeXlsx(rows, "sheet");
}

// Ten values in the order of kColumns: status, number, question, four answers, extra, available
// and an empty raw. A test overwrites single entries by index, so the order must stay in step with
// the header.
std::vector<std::string> goodRow(std::string number) {
    return {"1", std::move(number), "Pytanie", "a", "b", "c", "d", "0", "0", ""};
}

TEST_F(SpreadsheetTest, XlsxRefusalsNameTheCellAndLeaveTheBank) {
    writeLevel("100", bankBytes(plainRecords(2)));
    const auto before = bankSnapshot();
    std::vector<std::vector<std::string>> rows{goodRow("1"), goodRow("2"), goodRow("3"),
                                               goodRow("4")};
    // Each entry spoils one cell of a different kind: rows[1][0] is A3, a number above 65535;
    // rows[2][4] is E4 and rows[3][2] is C5, both error values; rows[3][9] is J5, bytes that are
    // not hexadecimal. The first row stays good, to show that one valid record is not imported by
    // itself.
    rows[1][0] = "70000";
    rows[2][4] = "#N/A";
    rows[3][2] = "Err:509";
    rows[3][9] = "263=zz";
    const std::string file = besideBank("broken.xlsx", sheetOf(rows));

    const ProgramRun result = run({"import", "100", file});

    EXPECT_EQ(result.exitStatus, 1);
    // All four refusals come from one run, so a user can mend the whole sheet at once. Their order
    // is checked too: records in sheet order, and within record 4 the raw cell J5 before the
    // question C5.
    EXPECT_THAT(
        linesOf(result.err),
        ElementsAre(
            "qbank: ../broken.xlsx:A3: record 2, status: '70000' is not a whole number from 0 "
            "to 65535",
            "qbank: ../broken.xlsx:E4: record 3, answer2: '#N/A' is a spreadsheet's error "
            "value, left where a formula failed; write the text that was meant",
            "qbank: ../broken.xlsx:J5: record 4, raw: run 1 '263=zz': the bytes are not pairs "
            "of hexadecimal digits",
            "qbank: ../broken.xlsx:C5: record 4, question: 'Err:509' is a spreadsheet's error "
            "value, left where a formula failed; write the text that was meant",
            "qbank: nothing imported; level 100 (dane100.dat) is left untouched"));
    // The snapshot was taken before the run, so this also notices a stray file or a partly written
    // level, not just a changed record.
    EXPECT_EQ(bankSnapshot(), before);
}

TEST_F(SpreadsheetTest, AFileThatIsNoWorkbookIsRefused) {
    writeLevel("100", bankBytes(plainRecords(2)));
    // The content is CSV under a name ending in .xlsx. The name decides how the file is read, so
    // the import fails on the content and does not fall back to CSV.
    const std::string csv = besideBank("level.xlsx", "status,number\r\n");
    const ProgramRun result = run({"import", "100", csv});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(result.err, HasSubstr("qbank: ../level.xlsx: not a zip file"));
}

TEST_F(SpreadsheetTest, CsvImportRefusesErrorValuesWithLineAndColumn) {
    writeLevel("100", bankBytes(plainRecords(2)));
    const std::string file = besideBank(
        "broken.csv",
        "status,number,question,answer1,answer2,answer3,answer4,extra,available,raw\r\n"
        "1,1,Pytanie,#DIV/0!,b,c,d,0,0,\r\n"
        "1,2,#NAME?,a,b,c,#VALUE!,0,0,\r\n"
        "1,3,#N/A to skrót,Err:50,Err:5099,#ref!,d,0,0,\r\n");  // not exactly error values

    const ProgramRun result = run({"import", "100", file});

    EXPECT_EQ(result.exitStatus, 1);
    // Four matchers mean exactly four lines, so a refusal of one of record 3's near misses would
    // fail the test although no matcher names it.
    EXPECT_THAT(linesOf(result.err),
                ElementsAre(HasSubstr("../broken.csv:2:13: record 1, answer1: '#DIV/0!' is a "
                                      "spreadsheet's error value"),
                            HasSubstr("../broken.csv:3:5: record 2, question: '#NAME?'"),
                            HasSubstr("../broken.csv:3:18: record 2, answer4: '#VALUE!'"),
                            HasSubstr("nothing imported")));
}

// Records whose texts a spreadsheet changes when it opens a CSV file (one reason each), and
// records it keeps.
std::vector<FixtureRecord> riskyRecords() {
    // Positions matter here. The expected warnings name records by their place in this list, and
    // the edited-cell test changes records 2 and 3, so new texts belong at the end. Records 14 to
    // 21 are the ones a spreadsheet keeps; the other 16 give the count in the first warning.
    const std::vector<std::string> texts{"1/2",
                                         "0012",
                                         "=2+2 to ile?",
                                         "+48",
                                         "-abc",
                                         "@home",
                                         "12345678901234567",
                                         "3/4",
                                         "1.50",
                                         "1e5",
                                         "12:30",
                                         "1 1/2",
                                         "true",
                                         "plain",
                                         "12",
                                         "-5",
                                         "0.5",
                                         "#N/A to skrót",
                                         "2=4",
                                         "Ile to 1/2?",
                                         "TRUE",
                                         "12/31",
                                         "5.12",
                                         "50%"};
    std::vector<FixtureRecord> records;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        FixtureRecord record(1, static_cast<std::uint32_t>(100 + i), 1);
        // The answers take turns: index 0 goes to answer1, index 3 to answer4, index 4 to answer1
        // again. Record 10 has index 9, and 9 % 4 is 1, so "1e5" lands in answer2, as its warning
        // says. With one text to a record, counts of texts and of records agree.
        record.question("Pytanie").answer(1 + i % 4, texts[i]);
        records.push_back(record);
    }
    return records;
}

TEST_F(SpreadsheetTest, CsvExportWarnsAboutTextsASpreadsheetChangesAndWritesThemAsTheyAre) {
    const Bytes original = bankBytes(riskyRecords());
    writeLevel("500", original);

    const ProgramRun csv = run({"export", "500", "-o", "../level.csv"});
    const ProgramRun xlsx = run({"export", "500", "-o", "../level.xlsx"});

    ASSERT_EQ(csv.exitStatus, 0) << csv.err;
    // One line per kind of change, in the locales where it happens, with the first places.
    EXPECT_THAT(
        linesOf(csv.err),
        ElementsAre(
            "qbank: warning: level 500 (dane500.dat): 16 records hold texts that a "
            "spreadsheet changes when it opens this file; the file holds them as they are, "
            "and --format xlsx keeps them through a spreadsheet as well",
            "qbank: warning: 1 text read as a number without its leading zeros in en-US and "
            "pl-PL: record 2, answer2 '0012'",
            "qbank: warning: 1 text read as a number and cut to 15 digits in en-US and pl-PL: "
            "record 7, answer3 '12345678901234567'",
            "qbank: warning: 1 text whose sign is dropped or moved (+48, -0, 5-) in en-US and "
            "pl-PL: record 4, answer4 '+48'",
            "qbank: warning: 1 text read as a number with an exponent in en-US and pl-PL: "
            "record 10, answer2 '1e5'",
            "qbank: warning: 1 text read as a number and written otherwise (1.50 as 1.5, .5 as "
            "0.5) in en-US: record 9, answer1 '1.50'",
            "qbank: warning: 1 text read as a percentage in en-US and pl-PL: record 24, "
            "answer4 '50%'",
            "qbank: warning: 4 texts read as a date in en-US and pl-PL: record 1, answer1 "
            "'1/2'; record 8, answer4 '3/4'; record 22, answer2 '12/31'; and 1 more",
            "qbank: warning: 1 text read as a time in en-US and pl-PL: record 11, answer3 "
            "'12:30'",
            "qbank: warning: 1 text read as a fraction in en-US and pl-PL: record 12, answer4 "
            "'1 1/2'",
            "qbank: warning: 1 text read as a logical value and written in capitals in en-US: "
            "record 13, answer1 'true'",
            "qbank: warning: 3 texts read as a formula: record 3, answer3 '=2+2 to ile?'; "
            "record 5, answer1 '-abc'; record 6, answer2 '@home'"));
    EXPECT_THAT(csv.out, HasSubstr("24 records exported"));
    // The formula-like text stands between its commas without quotes or an added apostrophe. A
    // prefix that guards it in a spreadsheet would become part of the text on the way back.
    EXPECT_THAT(readBeside("level.csv"), HasSubstr(",=2+2 to ile?,"));
    ASSERT_EQ(xlsx.exitStatus, 0) << xlsx.err;
    EXPECT_EQ(xlsx.err, "");

    // Both come back as they were.
    for (const std::string file : {"../level.csv", "../level.xlsx"}) {
        // The level is emptied before each import, so matching bytes can come from the imported
        // file alone and not from the level as it was or from the round before.
        writeLevel("500", {});
        const ProgramRun imported = run({"import", "500", file});
        ASSERT_EQ(imported.exitStatus, 0) << imported.err;
        // Comparing inside EXPECT_TRUE keeps a failure short: it names the file instead of
        // printing two banks of 24 × 280 = 6720 bytes.
        EXPECT_TRUE(readBytes(levelFile("500")) == original) << file;
    }
}

TEST_F(SpreadsheetTest, EveryExportWarnsAboutACarriageReturnAndAnErrorValue) {
    FixtureRecord crlf(1, 1, 1);
    // An .xlsx text cell does not protect these two. The carriage return turns into a line feed,
    // and the error value is written but would be refused on import. The export still succeeds,
    // with a warning for each.
    crlf.question("dwa\r\nwiersze");
    FixtureRecord error(1, 2, 1);
    error.answer(3, "#N/A");
    writeLevel("500", bankBytes({crlf, error}));

    const ProgramRun xlsx = run({"export", "500", "-o", "../level.xlsx"});

    ASSERT_EQ(xlsx.exitStatus, 0) << xlsx.err;
    // The message shows the carriage return and the line feed as one space each, hence the two
    // spaces in 'dwa  wiersze', so a warning stays on one line.
    EXPECT_THAT(linesOf(xlsx.err),
                ElementsAre(HasSubstr("2 records hold texts that a spreadsheet changes"),
                            "qbank: warning: 1 text holding a carriage return, which becomes a "
                            "line feed: record 1, question 'dwa  wiersze'",
                            "qbank: warning: 1 text written as a spreadsheet's error value, "
                            "which import refuses: record 2, answer3 '#N/A'"));
}

TEST_F(SpreadsheetTest, ImportWarnsAboutTextsASpreadsheetMayHaveLeftInPlaceOfOthers) {
    writeLevel("100", bankBytes(plainRecords(1)));
    const std::string header =
        "status,number,question,answer1,answer2,answer3,answer4,extra,available,raw\r\n";
    // Four texts look like day numbers: 46024, 46025, 46026 and 46027. Three are named and 46027
    // is the "1 more". 12000 is a plain number outside the range taken for dates, and 2026-01-02
    // is still written as a date, so neither is reported.
    const std::string csv =
        besideBank("saved.csv", header +
                                    "1,1,Kiedy?,46024,46025,12000,d,0,0,\r\n"
                                    "1,2,1.23456789012346E+16,46026,b,c,46027,0,0,\r\n"
                                    "1,3,Ile?,2026-01-02,b,c,d,0,0,\r\n");
    // This holds the same "46024" that brings a warning from the CSV file, so the silence below is
    // due to the format and not to the text.
    const std::string json =
        besideBank("level.json",
                   "{\"questions\":[{\"number\":1,\"status\":1,\"available\":0,\"question\":\"q\","
                   "\"answers\":[\"46024\",\"b\",\"c\",\"d\"],\"extra\":0,\"raw\":\"\"}]}\n");

    const ProgramRun fromCsv = run({"import", "100", csv});
    const ProgramRun fromJson = run({"import", "100", json});

    // Told once per kind, and imported as they are.
    ASSERT_EQ(fromCsv.exitStatus, 0) << fromCsv.err;
    EXPECT_THAT(
        linesOf(fromCsv.err),
        ElementsAre("qbank: warning: ../saved.csv: 4 texts that may be a date, saved by a "
                    "spreadsheet as its day number (46024 is 2026-01-02): line 2, record 1, "
                    "answer1 '46024'; line 2, record 1, answer2 '46025'; line 3, record 2, "
                    "answer1 '46026'; and 1 more",
                    "qbank: warning: ../saved.csv: 1 text that may be a number of more than 15 "
                    "digits, cut by a spreadsheet (1.23456789012346E+16): line 3, record 2, "
                    "question '1.23456789012346E+16'"));
    EXPECT_THAT(fromCsv.out, HasSubstr("imported 3 records"));
    // A JSON file has been through no spreadsheet.
    ASSERT_EQ(fromJson.exitStatus, 0) << fromJson.err;
    EXPECT_EQ(fromJson.err, "");
}

TEST_F(SpreadsheetTest, AnEditedCellLandsAndNothingElseChanges) {
    const Bytes original = bankBytes(riskyRecords());
    writeLevel("500", original);
    ASSERT_EQ(run({"export", "500", "-o", "../level.xlsx"}).exitStatus, 0);

    // As a spreadsheet user edits it: a longer question in C3, "3/4" in E4.
    text_formats::SheetDocument sheet = text_formats::readXlsx(readBeside("level.xlsx"));
    ASSERT_FALSE(sheet.error);
    // rows[0] is the header, so rows[2] is sheet row 3 and record 2, and cells[2] is column C. In
    // the same way rows[3].cells[4] is E4, the answer2 of record 3, which was empty because that
    // record's text is in answer3.
    sheet.rows[2].cells[2] = {SheetCell::Kind::Text, "Pytanie dłuższe"};
    sheet.rows[3].cells[4] = {SheetCell::Kind::Text, "3/4"};
    besideBank("edited.xlsx", text_formats::writeXlsx(sheet.rows, "edited"));
    const ProgramRun imported = run({"import", "500", "../edited.xlsx"});

    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    // The expected bank starts as a full copy, and just the length bytes and the new characters
    // are changed. Bytes beyond a new length must therefore keep their old values through the
    // export and the import.
    Bytes expected = original;
    // Record 2's question (offset 8) is now 15 characters; record 3's answer2 (offset 185) 3.
    const std::string longer = "Pytanie d\xB3u\xBFsze";
    // Records are 280 bytes with no file header, so record 2 starts at 280 and its question's
    // length byte is at 288, with the text from 289. The length counts Windows-1250 bytes, 15
    // here; the same text in UTF-8 takes 17.
    const std::size_t question = 280 + 8;
    expected[question] = static_cast<std::uint8_t>(longer.size());
    std::copy(longer.begin(), longer.end(), expected.begin() + question + 1);
    // Record 3 starts at 560, so its answer2 has the length byte at 745 and the text at 746 to
    // 748.
    const std::size_t answer = 2 * 280 + 185;
    expected[answer] = 3;
    std::copy_n("3/4", 3, expected.begin() + answer + 1);
    EXPECT_TRUE(readBytes(levelFile("500")) == expected);
}

}  // namespace
}  // namespace qbank::test
