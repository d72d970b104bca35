// qbank add, run as a user would: a pack of new questions is appended to a level, numbered
// after the bank's highest number, checked as import checks a file, kept in the history and
// taken back by undo; questions or numbers that the bank holds already, and a level that
// would hold too many, are refused before anything is written.
#include <algorithm>

#include "export_samples.h"
#include "qbank_test.h"
#include "workbook_fixture.h"

namespace qbank::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The six columns that a pack must have, in the order an export gives them. Status, number,
// available and raw may be left out, and add then fills them in. The string carries no line end,
// so every use starts its first row with a line break.
constexpr const char* kPackHeader = "question,answer1,answer2,answer3,answer4,extra";

// "\xB3" is "ł" in Windows-1250, as the bank holds it.
std::vector<FixtureRecord> level100() {
    // Numbers 1 to 3, with number 2 withdrawn by its status 0. Later tests lean on these values:
    // the first question is repeated in another spelling, and number 2 and its question are used a
    // second time. Change them only together with the expected messages.
    return {FixtureRecord(1, 1, 0).question("Stolica Polski to?").answer(1, "Warszawa"),
            FixtureRecord(0, 2, 1).question("Wycofane?"),
            FixtureRecord(1, 3, 1).question("Ile nóg ma pająk?")};
}
std::vector<FixtureRecord> level500() {
    // The bank's highest number, 40, is in this level and ahead of the lower 7. An add to level
    // 100 that numbers from 41 therefore shows that the maximum is taken over the whole bank, not
    // over the target level or from a last record.
    return {FixtureRecord(1, 40, 1).question("Najwy\xBFszy szczyt?"),
            FixtureRecord(1, 7, 0).question("Rzeka?")};
}

// Two new questions: one with Polish letters, one with extra 7.
const std::string kPackCsv = std::string(kPackHeader) +
                             "\r\nKto napisa\xC5\x82 \xE2\x80\x9ELalk\xC4\x99\xE2\x80\x9D?,Prus,"
                             "Mickiewicz,Sienkiewicz,Orzeszkowa,0\r\nIle to 2+2?,4,5,3,2,7\r\n";
// The pack as an export shows it once added: status 1 in front, then the given number, and behind
// extra the available 1 and an empty raw, which is why each row ends in a comma.
const std::vector<std::string> kAddedRows{
    "1,41,Kto napisa\xC5\x82 \xE2\x80\x9ELalk\xC4\x99\xE2\x80\x9D?,Prus,Mickiewicz,Sienkiewicz,"
    "Orzeszkowa,0,1,",
    "1,42,Ile to 2+2?,4,5,3,2,7,1,"};

// Gives every test a bank of its own with levels 100 and 500, so a test may add, undo or overwrite
// levels freely. Results are judged from outside, by exit status, messages, file bytes and the
// program's own export.
class AddTest : public QbankTest {
  protected:
    void SetUp() override {
        writeLevel("100", bankBytes(level100()));
        writeLevel("500", bankBytes(level500()));
    }

    // The output name "-" sends the export to standard output. The first line returned is the
    // header, so a level of 3 records gives 4 lines. A failed export is noted with EXPECT, because
    // the fatal ASSERT macros cannot be used in a function that returns a value.
    std::vector<std::string> exportedLines(const std::string& level) {
        const ProgramRun exported = run({"export", level, "-o", "-"});
        EXPECT_EQ(exported.exitStatus, 0) << exported.err;
        return linesOf(exported.out);
    }

    // Writes the pack beside the bank and returns the path to pass to the program. The expected
    // messages name such a file as "../pack.csv", so a changed location would break them.
    std::string pack(const std::string& name, const std::string& content) {
        return besideBank(name, content);
    }
};

TEST_F(AddTest, APackWithoutNumbersIsAppendedAfterTheBanksHighestAndUndoTakesItBack) {
    const Bytes before = readBytes(levelFile("100"));
    std::vector<std::string> expected = exportedLines("100");
    // Appending to the earlier export demands two things at once: the old rows come out as before,
    // and the new ones follow in the order of the pack.
    expected.insert(expected.end(), kAddedRows.begin(), kAddedRows.end());

    const ProgramRun added = run({"add", "100", pack("pack.csv", kPackCsv)});

    ASSERT_EQ(added.exitStatus, 0) << added.err;
    EXPECT_THAT(added.out, HasSubstr("level 100 (dane100.dat): added 2 records from ../pack.csv, "
                                     "numbered 41 to 42\n"));
    EXPECT_THAT(added.out, HasSubstr("the replaced file is kept in the history as "));
    // Every record it held stays byte for byte; the new ones follow, status and available 1,
    // every byte beyond their fields 0 (an empty raw).
    const Bytes after = readBytes(levelFile("100"));
    // Fatal on purpose: the comparison below reads as many bytes of the new file as the old one
    // had, and would run past the end of a shorter one.
    ASSERT_EQ(after.size(), before.size() + 2 * FixtureRecord::kSize);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_EQ(exportedLines("100"), expected);

    const ProgramRun undone = run({"undo", "100"});

    ASSERT_EQ(undone.exitStatus, 0) << undone.err;
    // The history entry holds the level as it was before the add, hence 3 records and not 5.
    EXPECT_THAT(undone.out, HasSubstr("-dane100-add (3 records)"));
    EXPECT_TRUE(readBytes(levelFile("100")) == before) << "undo did not give the file back";
}

TEST_F(AddTest, EachFormatOfAPackAddsTheSameRecords) {
    const std::string json =
        "{\"questions\":[\n"
        "{\"question\":\"Kto napisa\xC5\x82 \xE2\x80\x9ELalk\xC4\x99\xE2\x80\x9D?\",\"answers\":"
        "[\"Prus\",\"Mickiewicz\",\"Sienkiewicz\",\"Orzeszkowa\"],\"extra\":0},\n"
        "{\"question\":\"Ile to 2+2?\",\"answers\":[\"4\",\"5\",\"3\",\"2\"],\"extra\":7}\n]}\n";
    // Extra is a numeric cell while the answers "4", "5", "3" and "2" are given as text, so the
    // sheet must yield the same row as the CSV from both kinds of cell.
    FixtureSheet sheet{"dane100.dat",
                       {{{"Kto napisa\xC5\x82 \xE2\x80\x9ELalk\xC4\x99\xE2\x80\x9D?"},
                         {"Prus"},
                         {"Mickiewicz"},
                         {"Sienkiewicz"},
                         {"Orzeszkowa"},
                         numberCell("0")},
                        {{"Ile to 2+2?"}, {"4"}, {"5"}, {"3"}, {"2"}, numberCell("7")}}};
    sheet.columns = {"question", "answer1", "answer2", "answer3", "answer4", "extra"};
    // Semicolons, as a Polish-locale spreadsheet saves CSV.
    std::string semicolons = kPackCsv;
    // Replacing every comma works only because no question or answer in the pack contains one;
    // such a field would change its text here.
    std::replace(semicolons.begin(), semicolons.end(), ',', ';');
    const std::vector<std::pair<std::string, std::string>> packs{
        {"pack.csv", kPackCsv},
        {"semicolons.csv", semicolons},
        {"pack.json", json},
        {"pack.xlsx", workbookBytes(FixtureWorkbook{{sheet}})}};
    std::vector<std::string> expected = exportedLines("100");
    expected.insert(expected.end(), kAddedRows.begin(), kAddedRows.end());
    const Bytes before = readBytes(levelFile("100"));

    for (const auto& [name, content] : packs) {
        // Puts the three original records back before each format. Without this the second pack
        // would meet its own questions, added by the first, and be refused as a duplicate.
        writeLevel("100", before);

        const ProgramRun added = run({"add", "100", pack(name, content), "--no-history"});

        ASSERT_EQ(added.exitStatus, 0) << name << ": " << added.err;
        EXPECT_EQ(exportedLines("100"), expected) << name;
    }
}

// Given columns keep their values: a pack may say a question's status, availability, number
// and raw bytes; a JSON row may leave out any of them on its own.
TEST_F(AddTest, ColumnsThatAPackGivesAreKept) {
    // The status 0 matters beyond this row: it leaves "Nowe?" withdrawn in level 500, so the JSON
    // pack below can bring the same question to level 100 without being refused. The raw run
    // 2=0a01 sets bytes 2 and 3.
    const std::string csv = "status,number,question,answer1,answer2,answer3,answer4,extra,"
                            "available,raw\r\n0,900,Nowe?,a,b,c,d,2,0,2=0a01\r\n";
    const std::string json = "{\"questions\":[\n"
                             "{\"number\":77,\"question\":\"Nowe?\",\"answers\":[\"a\",\"b\",\"c\","
                             "\"d\"],\"extra\":2,\"available\":0},\n"
                             "{\"question\":\"Inne?\",\"answers\":[\"a\",\"b\",\"c\",\"d\"],"
                             "\"extra\":0,\"raw\":\"267=ff\"}\n]}\n";

    const ProgramRun fromCsv = run({"add", "500", pack("given.csv", csv)});
    ASSERT_EQ(fromCsv.exitStatus, 0) << fromCsv.err;
    EXPECT_EQ(exportedLines("500").back(), "0,900,Nowe?,a,b,c,d,2,0,2=0a01");

    // Must come after the CSV add, because the row without a number is counted on from the 900
    // that the first pack brought in.
    const ProgramRun fromJson = run({"add", "100", pack("given.json", json)});
    ASSERT_EQ(fromJson.exitStatus, 0) << fromJson.err;
    const std::vector<std::string> lines = exportedLines("100");
    ASSERT_GE(lines.size(), 2u);
    // The highest number is now 900, and 77 is the pack's own.
    EXPECT_EQ(lines[lines.size() - 2], "1,77,Nowe?,a,b,c,d,2,0,");
    // The unnumbered row becomes 901, one above the bank's highest, and not 78, one above the row
    // before it. Status and available, left out in the JSON, come out as 1.
    EXPECT_EQ(lines.back(), "1,901,Inne?,a,b,c,d,0,1,267=ff");
}

TEST_F(AddTest, ALevelHoldsAtMost3500RecordsAfterTheAdd) {
    // Builds a pack of the wanted size. The running number in each question keeps them distinct;
    // equal ones would be refused as duplicates before the limit was put to the test.
    const auto packOf = [](std::size_t count) {
        std::string csv = kPackHeader;
        for (std::size_t i = 1; i <= count; ++i) {
            csv += "\r\nNowe pytanie " + std::to_string(i) + "?,a,b,c,d,0";
        }
        return csv + "\r\n";
    };
    // Two short of the limit, so 3 more give 3501 and are refused, while 2 more give exactly 3500
    // and pass.
    writeLevel("200", bankBytes(plainRecords(3498)));
    const auto before = bankSnapshot();

    const ProgramRun over = run({"add", "200", pack("three.csv", packOf(3))});

    EXPECT_EQ(over.exitStatus, 1);
    EXPECT_THAT(over.err, HasSubstr("level 200 holds 3498 records and ../three.csv adds 3: 3501, "
                                    "more than the 3500 a level holds"));
    EXPECT_THAT(over.err, HasSubstr("nothing added; level 200 (dane200.dat) is left untouched"));
    EXPECT_EQ(bankSnapshot(), before);

    // Runs on the same level as the refused add. The result of 3500 records is possible only if
    // that add left none of its three behind.
    const ProgramRun atLimit = run({"add", "200", pack("two.csv", packOf(2))});

    ASSERT_EQ(atLimit.exitStatus, 0) << atLimit.err;
    EXPECT_EQ(readBytes(levelFile("200")).size(), 3500u * FixtureRecord::kSize);
}

TEST_F(AddTest, QuestionsTheBankOrThePackHoldsAreRefusedWithTheirPlaces) {
    // The same as 100's first question once capitals and marks are set aside; then one
    // question twice within the pack, with other answers.
    const std::string csv = std::string(kPackHeader) +
                            "\r\nSTOLICA  polski \xE2\x80\x9Eto\xE2\x80\x9D:,Warszawa,,,,0"
                            "\r\nNowe?,a,b,c,d,0\r\nIle to 2+2?,4,5,3,2,0\r\nile to 2+2,1,2,3,"
                            "4,0\r\n";
    const std::string file = pack("dup.csv", csv);
    const auto before = bankSnapshot();

    // The pack goes to level 500 although the repeated question is in level 100: the search for
    // duplicates covers the whole bank.
    const ProgramRun refused = run({"add", "500", file});

    EXPECT_EQ(refused.exitStatus, 1);
    // Record 1 differs in capitals, a doubled blank, quotation marks and the closing sign, and
    // still matches. Its answers are "Warszawa" and three empty ones, as in the bank, so they
    // count as the same.
    EXPECT_THAT(refused.err,
                HasSubstr("../dup.csv record 1 \"STOLICA  polski \xE2\x80\x9Eto\xE2\x80\x9D:\": "
                          "the same question as 100 #1 number 1 \"Stolica Polski to?\", with "
                          "the same answers\n"));
    // The earlier record of the pack counts as the holder and the later one as the duplicate. Here
    // 1, 2, 3, 4 stand against 4, 5, 3, 2, hence other answers.
    EXPECT_THAT(refused.err, HasSubstr("../dup.csv record 4 \"ile to 2+2\": the same question as "
                                       "../dup.csv record 3 \"Ile to 2+2?\", with other "
                                       "answers\n"));
    EXPECT_THAT(refused.err, Not(HasSubstr("record 2 ")));
    // The count is of records 1 and 4; record 3 is only the place that record 4 is compared with.
    EXPECT_THAT(refused.err, HasSubstr("2 questions are in the bank already; give "
                                       "--allow-duplicates to add them all the same"));
    EXPECT_EQ(bankSnapshot(), before);

    const ProgramRun allowed = run({"add", "500", file, "--allow-duplicates"});

    ASSERT_EQ(allowed.exitStatus, 0) << allowed.err;
    EXPECT_THAT(allowed.err, HasSubstr("qbank: warning: ../dup.csv record 1 "));
    // Two records held and all four of the pack: the option adds the duplicates too and turns the
    // refusal into warnings.
    EXPECT_EQ(readBytes(levelFile("500")).size(), (2u + 4u) * FixtureRecord::kSize);
}

// A withdrawn question (status not 1) is out of play, and lint judges it no duplicate either.
TEST_F(AddTest, AWithdrawnQuestionIsNoDuplicate) {
    const ProgramRun added =
        run({"add", "500", pack("again.csv", std::string(kPackHeader) + "\r\nWycofane?,,,,,0\r\n")});

    EXPECT_EQ(added.exitStatus, 0) << added.err;
}

TEST_F(AddTest, ANumberInUseIsRefusedWithItsPlace) {
    const std::string csv = "number,question,answer1,answer2,answer3,answer4,extra\r\n"
                            "2,Pierwsze?,a,b,c,d,0\r\n50,Drugie?,a,b,c,d,0\r\n"
                            "50,Trzecie?,a,b,c,d,0\r\n";
    const auto before = bankSnapshot();

    // Level 500 does not hold number 2, level 100 does, so numbers too must be unique across the
    // bank.
    const ProgramRun refused = run({"add", "500", pack("numbers.csv", csv)});

    EXPECT_EQ(refused.exitStatus, 1);
    // Number 2 is a withdrawn record's: a number is in use whatever the status.
    EXPECT_THAT(refused.err,
                HasSubstr("../numbers.csv record 1 \"Pierwsze?\": number 2 is in use already, "
                          "by 100 #2 number 2 \"Wycofane?\"\n"));
    // Record 2 is the first to claim 50 and is fine by itself; the clash is reported at record 3
    // and points back to it.
    EXPECT_THAT(refused.err,
                HasSubstr("../numbers.csv record 3 \"Trzecie?\": number 50 is in use already, by "
                          "../numbers.csv record 2 \"Drugie?\"\n"));
    EXPECT_EQ(bankSnapshot(), before);
    // --allow-duplicates is for questions, never for numbers.
    EXPECT_EQ(run({"add", "500", "../numbers.csv", "--allow-duplicates"}).exitStatus, 1);
    EXPECT_EQ(bankSnapshot(), before);
}

TEST_F(AddTest, ADryRunReportsTheAdditionsAndWritesNothing) {
    const auto before = bankSnapshot();

    const ProgramRun dry = run({"add", "100", pack("pack.csv", kPackCsv), "--dry-run"});

    ASSERT_EQ(dry.exitStatus, 0) << dry.err;
    // Compared as a whole, so a line too many fails as well. The new records are #4 and #5 by
    // position, behind the three held, while 41 and 42 are their numbers.
    EXPECT_EQ(dry.out,
              "level 100 (dane100.dat): would add 2 records from ../pack.csv, numbered 41 to 42\n"
              "+2 \u22120 ~0 moved 0, 3 unchanged\n"
              "+ #4  number 41  \"Kto napisa\xC5\x82 \xE2\x80\x9ELalk\xC4\x99\xE2\x80\x9D?\"\n"
              "+ #5  number 42  \"Ile to 2+2?\"\n"
              "dry run: no file was changed\n");
    EXPECT_EQ(bankSnapshot(), before);
}

TEST_F(AddTest, AnEmptyPackAddsNothingAndKeepsNoHistory) {
    const auto before = bankSnapshot();

    const ProgramRun empty =
        run({"add", "100", pack("empty.csv", std::string(kPackHeader) + "\r\n\r\n")});

    EXPECT_EQ(empty.exitStatus, 0) << empty.err;
    // An empty pack is a success and not an error. The exact match also rules out any line about a
    // file kept in the history.
    EXPECT_EQ(empty.out, "level 100 (dane100.dat): nothing to add: ../empty.csv holds no "
                         "questions; no file was changed\n");
    EXPECT_EQ(bankSnapshot(), before);
}

// A pack that names another level's file is that level's, unless the user says otherwise.
TEST_F(AddTest, APackOfAnotherLevelIsRefusedUnlessSaidOtherwise) {
    const std::string file =
        pack("other.json", "{\"file\":\"dane500.dat\",\"questions\":[{\"question\":\"Nowe?\","
                           "\"answers\":[\"a\",\"b\",\"c\",\"d\"],\"extra\":0}]}");
    const auto before = bankSnapshot();

    const ProgramRun refused = run({"add", "100", file});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_THAT(refused.err, HasSubstr("../other.json: the questions of dane500.dat, not of level "
                                       "100 (dane100.dat); give --other-level to add them all "
                                       "the same\n"));
    EXPECT_EQ(bankSnapshot(), before);

    const ProgramRun added = run({"add", "100", "--other-level", file});
    EXPECT_EQ(added.exitStatus, 0) << added.err;
    EXPECT_EQ(exportedLines("100").size(), level100().size() + 2);  // the header and one more
}

// An add keeps every record the level holds: one cut short cannot be kept, with or without a
// history.
TEST_F(AddTest, ALevelEndingInAPartialRecordIsLeftAlone) {
    // The text "partial" is put behind the three whole records, and its length is the 7 bytes that
    // the message reports.
    writeLevel("100", bankBytes(level100(), "partial"));
    const auto before = bankSnapshot();

    // Both ways must refuse, since a level without a history could not get the lost bytes back by
    // undo either.
    for (const bool noHistory : {false, true}) {
        std::vector<std::string> arguments{"add", "100", pack("pack.csv", kPackCsv)};
        if (noHistory) {
            arguments.push_back("--no-history");
        }
        const ProgramRun refused = run(arguments);

        EXPECT_EQ(refused.exitStatus, 1) << noHistory;
        EXPECT_THAT(refused.err, HasSubstr("level 100 (dane100.dat): ends in a partial record (7 "
                                           "bytes) that an add would drop"))
            << noHistory;
        EXPECT_EQ(bankSnapshot(), before) << noHistory;
    }
}

struct HeaderCase {
    std::string header;
    std::string problem;  // after "the first line must be the header: ..., but "
};

// Takes the bank from AddTest and adds only the parameter interface. TestWithParam would bring in
// a second Test base class.
class AddHeaderTest : public AddTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(AddHeaderTest, IsRefusedWithWhatDiffers) {
    const auto before = bankSnapshot();

    const ProgramRun refused =
        run({"add", "100", pack("bad.csv", GetParam().header + "\r\nNowe?,a,b,c,d,0\r\n")});

    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_THAT(refused.err, HasSubstr("../bad.csv:1: the first line must be the header: an "
                                       "export's columns ("));
    // The closing line break in the expected text makes sure that nothing follows the stated
    // problem.
    EXPECT_THAT(refused.err, HasSubstr("may be left out (separated by commas, semicolons or "
                                       "tabs), but " +
                                       GetParam().problem + "\n"));
    EXPECT_EQ(bankSnapshot(), before);
}

// The third case has known columns only, but an export puts available before raw, so available in
// column 8 comes too late. In the others a needed column is missing, two are swapped, or one is
// unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddHeaderTest,
    ::testing::Values(
        HeaderCase{"question,answer1,answer2,answer3,answer4", "the column 'extra' is missing"},
        HeaderCase{"answer1,question,answer2,answer3,answer4,extra",
                   "column 1 is 'answer1', where 'question' belongs"},
        HeaderCase{"question,answer1,answer2,answer3,answer4,extra,raw,available",
                   "column 8 is 'available', out of the export's order"},
        HeaderCase{"question,answer1,answer2,answer3,answer4,extra,note",
                   "column 7 is 'note', which no export has"}));

// A value typed beside a sheet's columns belongs to no field: refused at its cell, not dropped.
TEST_F(AddTest, AValueBesideAPacksColumnsInASheetIsRefusedAtItsCell) {
    // Seven values under six columns. The seventh is in column G, and the first row below the
    // header is row 2, which gives the G2 of the message.
    FixtureSheet sheet{"dane100.dat", {{{"Nowe?"}, {"a"}, {"b"}, {"c"}, {"d"}, numberCell("0"),
                                        {"zapomniane"}}}};
    sheet.columns = {"question", "answer1", "answer2", "answer3", "answer4", "extra"};
    const auto before = bankSnapshot();

    const ProgramRun refused =
        run({"add", "100", pack("beside.xlsx", workbookBytes(FixtureWorkbook{{sheet}}))});

    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_THAT(refused.err,
                HasSubstr("../beside.xlsx:G2: a value in a column that the header does not name"));
    EXPECT_EQ(bankSnapshot(), before);
}

// Import reads the same files as before: a pack's header is no export's.
TEST_F(AddTest, ImportStillWantsEveryColumn) {
    // The same pack that add accepts lacks status, number, available and raw, and import has to
    // refuse it instead of filling them in.
    const ProgramRun refused = run({"import", "100", pack("pack.csv", kPackCsv)});

    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_THAT(refused.err, HasSubstr("the first line must be the header status,number,"));
}

}  // namespace
}  // namespace qbank::test
