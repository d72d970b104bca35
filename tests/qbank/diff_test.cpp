// qbank diff and import --dry-run, run as a user would: every change listed record by record
// with the rule that paired it, the summary first, JSON for scripts, and diff's exit statuses.
#include <nlohmann/json.hpp>

#include "qbank_test.h"

namespace qbank::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Three questions; the second's text holds a Windows-1250 letter (0xF3, "ó").
std::vector<FixtureRecord> levelRecords() {
    // The second constructor argument is the number that diff prints and that stands in the second
    // CSV column: the third record appears as "number 3". In the literal the hex escape ends at
    // "r", which is not a hex digit.
    return {FixtureRecord(1, 1, 0).question("Jaka?"), FixtureRecord(1, 2, 0).question("Kt\xF3ra?"),
            FixtureRecord(1, 3, 0).question("Gdzie?")};
}

// Each test starts from level 500 and its fresh CSV export. The tests build their files from the
// exported lines, so the header and the fields they do not mention follow the program's own
// format.
class DiffTest : public QbankTest {
  protected:
    void SetUp() override {
        writeLevel("500", bankBytes(levelRecords()));
        const ProgramRun exported = run({"export", "500", "-o", "../level500.csv"});
        // A fatal failure in SetUp keeps the test body from running, so the tests can index
        // exportLines_ without checking again.
        ASSERT_EQ(exported.exitStatus, 0) << exported.err;
        // The export was written to "../level500.csv" and is read back here under its bare name,
        // the same file beside the bank.
        exportLines_ = linesOf(readBeside("level500.csv"));
        // The header and three records; editedCsv() relies on indexes 0 to 2.
        ASSERT_EQ(exportLines_.size(), 4u);
    }

    // The export with the second question's text replaced, the third record gone and a new
    // one at the end.
    std::string editedCsv() {
        // Index 0 is the header, so 2 is the second record. The edit is made on a copy, which
        // leaves exportLines_ fit for another call.
        std::string second = exportLines_[2];
        const std::size_t at = second.find("Która?");
        // An EXPECT, since the function returns a value. If the text were missing, replace() below
        // would throw for a position past the end.
        EXPECT_NE(at, std::string::npos) << second;
        // Lengths are in bytes, not letters: in UTF-8 the old text has 7 bytes and the new one 8,
        // hence size() instead of a counted number.
        second.replace(at, std::string("Która?").size(), "Którą?");
        return exportLines_[0] + "\r\n" + exportLines_[1] + "\r\n" + second + "\r\n" +
               "1,7,Nowe?,,,,,0,0,\r\n";
    }

    // Joins the export's lines again without an edit, so that a difference reported for it would
    // come from the comparison itself.
    std::string unchangedCsv() {
        std::string csv;
        for (const std::string& line : exportLines_) {
            csv += line + "\r\n";
        }
        return csv;
    }

    // Filled in SetUp: the header, then the records in the level's order.
    std::vector<std::string> exportLines_;
};

TEST_F(DiffTest, ListsEveryChangeWithTheSummaryFirstAndExitsOne) {
    // The edited file is written between the two snapshots, so their equality also relies on
    // besideBank() putting it outside the bank.
    const auto before = bankSnapshot();
    const std::string file = besideBank("edited.csv", editedCsv());

    const ProgramRun result = run({"diff", "500", file});

    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.err, "");
    // Number 7 is added, 3 removed, 2 changed and 1 unchanged, which accounts for three records on
    // either side. The signs are U+2212 and U+2192, not a hyphen and "->". "#3" is the old
    // position in the removed line and the new one in the added line.
    EXPECT_THAT(
        linesOf(result.out),
        ElementsAre("+1 \u22121 ~1 moved 0, 1 unchanged", "\u2212 #3  number 3  \"Gdzie?\"",
                    "~ #2  number 2  (matched by number)",
                    "    question: \"Która?\" \u2192 \"Którą?\"", "+ #3  number 7  \"Nowe?\""));
    EXPECT_EQ(bankSnapshot(), before);
}

TEST_F(DiffTest, StatGivesTheSummaryAlone) {
    const ProgramRun result = run({"diff", "500", besideBank("edited.csv", editedCsv()), "--stat"});

    // --stat shortens the output but leaves the exit status as it is, so a script can rely on the
    // status without reading the list.
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.out, "+1 \u22121 ~1 moved 0, 1 unchanged\n");
}

TEST_F(DiffTest, AnUnchangedExportChangesNothingAndExitsZero) {
    const ProgramRun result = run({"diff", "500", besideBank("same.csv", unchangedCsv())});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "+0 \u22120 ~0 moved 0, 3 unchanged\n");
}

TEST_F(DiffTest, JsonCarriesEveryChangeForScripts) {
    const ProgramRun result = run({"diff", "500", besideBank("edited.csv", editedCsv()), "--json"});

    ASSERT_EQ(result.exitStatus, 1) << result.err;
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["level"], "500");
    EXPECT_EQ(json["file"], "dane500.dat");
    // Both sides are parsed values, so spacing and the order of the keys do not matter.
    EXPECT_EQ(
        json["summary"],
        nlohmann::json::parse(R"({"added":1,"removed":1,"changed":1,"moved":0,"unchanged":1})"));
    // Must be fatal: the indexes 0 to 2 used below need these three elements.
    ASSERT_EQ(json["changes"].size(), 3u);
    EXPECT_EQ(json["changes"][0]["change"], "removed");
    EXPECT_EQ(json["changes"][0]["oldPosition"], 3);
    // A removed record has no place in the new file, and the key is present with null for it.
    EXPECT_TRUE(json["changes"][0]["newPosition"].is_null());
    const nlohmann::json& changed = json["changes"][1];
    EXPECT_EQ(changed["change"], "changed");
    EXPECT_EQ(changed["matchedBy"], "number");
    EXPECT_EQ(changed["fields"],
              nlohmann::json::parse(R"([{"field":"question","old":"Która?","new":"Którą?"}])"));
    EXPECT_EQ(json["changes"][2]["change"], "added");
    EXPECT_EQ(json["changes"][2]["number"], 7);

    const ProgramRun stat =
        run({"diff", "500", besideBank("edited.csv", editedCsv()), "--json", "--stat"});
    // Together with --json, --stat leaves the key out altogether instead of giving an empty list.
    EXPECT_FALSE(nlohmann::json::parse(stat.out).contains("changes")) << stat.out;
}

// Exit status 1 means "differs" only: anything that keeps the two from being compared is 2.
TEST_F(DiffTest, WhatCannotBeComparedExitsTwo) {
    const auto before = bankSnapshot();
    // The first list spells out its type so that the element type can be deduced for the braced
    // ones. The cases are a missing argument, a row whose first column is not a number, a file
    // that does not exist, and the unchanged export under a .txt name, whose content compares well
    // as .csv.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"diff", "500"},
          {"diff", "500", besideBank("bad.csv", exportLines_[0] + "\r\nx,1,q,,,,,0,0,\r\n")},
          {"diff", "500", "../missing.csv"},
          {"diff", "500", besideBank("same.txt", unchangedCsv())}}) {
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitStatus, 2) << arguments.back() << ": " << result.err;
        EXPECT_NE(result.err, "") << arguments.back();
    }
    EXPECT_EQ(bankSnapshot(), before);
}

// A level without a file counts as empty, not as an error, so the status is 1; a missing CSV, in
// contrast, gives 2 in the test above.
TEST_F(DiffTest, ALevelWithoutAFileIsAllAdded) {
    const ProgramRun result =
        run({"diff", "750", besideBank("new.csv", exportLines_[0] + "\r\n1,9,q,,,,,0,0,\r\n")});

    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_THAT(linesOf(result.out),
                ElementsAre("+1 \u22120 ~0 moved 0, 0 unchanged", "+ #1  number 9  \"q\"",
                            "level 750 (dane750.dat): no file yet; an import makes it"));
}

// Import's dry run lists the same changes and keeps import's exit status: 0, it would import.
TEST_F(DiffTest, ImportDryRunShowsTheChangesAndWritesNothing) {
    const auto before = bankSnapshot();

    const ProgramRun result =
        run({"import", "500", besideBank("edited.csv", editedCsv()), "--dry-run"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // "3 records" is the size of the edited file: one unchanged, one changed and one added. The
    // lines from the summary to the last change are the same as diff's for this file.
    EXPECT_THAT(
        linesOf(result.out),
        ElementsAre("level 500 (dane500.dat): would import 3 records from ../edited.csv; the file "
                    "does not say which level it holds, so the level is the one given on the "
                    "command line",
                    "+1 \u22121 ~1 moved 0, 1 unchanged", "\u2212 #3  number 3  \"Gdzie?\"",
                    "~ #2  number 2  (matched by number)",
                    "    question: \"Która?\" \u2192 \"Którą?\"", "+ #3  number 7  \"Nowe?\"",
                    "dry run: no file was changed"));
    EXPECT_EQ(bankSnapshot(), before);
}

// A moved record is one move, and its texts reach the terminal without control characters.
TEST_F(DiffTest, AMoveIsOneLineAndControlCharactersAreShownEscaped) {
    // The first text holds a terminal escape sequence, which must get through the export and back
    // unchanged for the record to count as moved and not as changed.
    writeLevel("100", bankBytes({FixtureRecord(1, 1, 0).question("a\x1b[2Jb"),
                                 FixtureRecord(1, 2, 0).question("c"),
                                 FixtureRecord(1, 3, 0).question("d")}));
    ASSERT_EQ(run({"export", "100", "-o", "../l100.csv"}).exitStatus, 0);
    const std::vector<std::string> lines = linesOf(readBeside("l100.csv"));
    ASSERT_EQ(lines.size(), 4u);
    // The header, then records 2, 3 and 1. Records 2 and 3 slide up one place but keep their
    // order, so the expected summary has one move and two unchanged.
    const std::string moved =
        lines[0] + "\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n" + lines[1] + "\r\n";

    const ProgramRun result = run({"diff", "100", besideBank("moved.csv", moved)});

    EXPECT_EQ(result.exitStatus, 1) << result.err;
    // The doubled backslash in the literal stands for one in the output: the single escape byte is
    // shown as the four visible characters \x1b. A move alone is already a difference, hence exit
    // status 1.
    EXPECT_THAT(linesOf(result.out),
                ElementsAre("+0 \u22120 ~0 moved 1, 2 unchanged",
                            "moved #1 \u2192 #3  number 1  (matched by number)  \"a\\x1b[2Jb\""));
}

}  // namespace
}  // namespace qbank::test
