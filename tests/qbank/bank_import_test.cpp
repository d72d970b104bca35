// export --all, diff --all and import --all, run as a user would: the whole bank goes out to
// one workbook or JSON file and comes back byte for byte; every sheet is checked before any
// level is written; the changed levels are committed together, kept in the history, and a
// commit that ended early is finished or undone by the next command.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "qbank_test.h"
#include "workbook_fixture.h"

namespace qbank::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Records of a level that no other level holds: numbers from `first`, with Polish letters,
// and the fixture's hidden bytes in every gap and beyond every text.
Bytes levelBytes(std::uint32_t first, std::size_t count) {
    std::vector<FixtureRecord> records;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t number = first + static_cast<std::uint32_t>(i);
        records.push_back(FixtureRecord(1, number, static_cast<std::uint8_t>(i % 2))
                              .question("Pytanie \xBF\xF3\xB3w " + std::to_string(number))
                              .answer(1, "tak")
                              .answer(2, "nie"));
    }
    return bankBytes(records);
}

// 100 and 500 hold one level each; 1000 another; the other levels have no file.
class BankImportTest : public QbankTest {
  protected:
    void SetUp() override {
        writeLevel("100", levelBytes(100, 3));
        writeLevel("500", levelBytes(500, 4));
        writeLevel("1000", levelBytes(1000, 2));
    }
    // The first `count` records of a file, and the rest.
    static Bytes records(const Bytes& bytes, std::size_t from, std::size_t count) {
        return Bytes(bytes.begin() + static_cast<long>(from * FixtureRecord::kSize),
                     bytes.begin() + static_cast<long>((from + count) * FixtureRecord::kSize));
    }
};

class BankRoundTrip : public BankImportTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(BankRoundTrip, ExportAllThenImportAllGivesTheSameLevelFilesByteForByte) {
    const std::string file = "../bank." + GetParam();
    const auto before = bankSnapshot();
    const ProgramRun exported = run({"export", "--all", "-o", file});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_EQ(exported.out, "3 levels, 9 records exported to " + file + "\n");
    // The levels without a file are left out, and said to be.
    EXPECT_THAT(exported.err, HasSubstr("level 200 (dane200.dat): no file; left out\n"));
    EXPECT_THAT(exported.err, Not(HasSubstr("dane500.dat")));

    // Unchanged, nothing is written.
    const ProgramRun same = run({"import", "--all", file});
    ASSERT_EQ(same.exitStatus, 0) << same.err;
    EXPECT_THAT(same.out, HasSubstr("0 levels committed together from " + file + "; 3 unchanged"));
    EXPECT_EQ(bankSnapshot(), before);

    writeLevel("100", {});
    writeLevel("500", levelBytes(9, 1));
    std::filesystem::remove(levelFile("1000"));
    const ProgramRun imported = run({"import", "--all", file});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_THAT(imported.out, HasSubstr("3 levels committed together from " + file));
    EXPECT_EQ(snapshotBesideHistory(), before);
}

INSTANTIATE_TEST_SUITE_P(Formats, BankRoundTrip, ::testing::Values("xlsx", "json"));

// Each sheet is a level's own sheet: the single-level import of each gives its file back.
TEST_F(BankImportTest, EachSheetOfTheWorkbookImportsAsItsLevel) {
    const auto before = bankSnapshot();
    ASSERT_EQ(run({"export", "--all", "-o", "../bank.xlsx"}).exitStatus, 0);
    for (const std::string level : {"100", "500", "1000"}) {
        writeLevel(level, {});
        const ProgramRun imported = run({"import", level, "../bank.xlsx", "--allow-empty"});
        ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    }
    EXPECT_EQ(snapshotBesideHistory(), before);
}

TEST_F(BankImportTest, TheJsonFileSaysEachLevelInPrizeOrder) {
    const ProgramRun exported = run({"export", "--all", "--format", "json"});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    const nlohmann::json bank = nlohmann::json::parse(exported.out);
    ASSERT_EQ(bank.size(), 1u);
    ASSERT_EQ(bank["levels"].size(), 3u);
    EXPECT_EQ(bank["levels"][0]["file"], "dane100.dat");
    EXPECT_EQ(bank["levels"][1]["file"], "dane500.dat");
    EXPECT_EQ(bank["levels"][2]["file"], "dane1000.dat");
    EXPECT_EQ(bank["levels"][1]["questions"].size(), 4u);
    EXPECT_EQ(bank["levels"][1]["questions"][0]["number"], 500);
}

TEST_F(BankImportTest, CsvHoldsOneLevelAndIsRefusedWithAll) {
    const auto before = bankSnapshot();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"export", "--all", "-o", "../bank.csv"},
          std::vector<std::string>{"export", "--all", "--format", "csv"},
          std::vector<std::string>{"import", "--all", besideBank("bank.csv", "status\r\n")},
          std::vector<std::string>{"diff", "--all", "../bank.csv"}}) {
        const ProgramRun refused = run(arguments);
        EXPECT_EQ(refused.exitStatus, 2) << arguments[0];
        EXPECT_THAT(refused.err, HasSubstr("CSV holds one level")) << arguments[0];
        EXPECT_EQ(refused.out, "");
    }
    EXPECT_EQ(bankSnapshot(), before);
}

struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
};

class AllUsage : public BankImportTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(AllUsage, IsAUsageError) {
    const ProgramRun refused = run(GetParam().arguments);
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_THAT(refused.err, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllUsage,
    ::testing::Values(UsageCase{{"export", "--all", "500"}, "--all takes every level"},
                      UsageCase{{"import", "--all", "500", "x.xlsx"}, "--all takes every level"},
                      UsageCase{{"import", "--all"}, "missing FILE"},
                      UsageCase{{"import", "--all", "--sheet", "a", "x.xlsx"}, "for one level"},
                      UsageCase{{"diff", "--all", "--other-level", "x.xlsx"}, "for one level"},
                      UsageCase{{"export"}, "missing LEVEL"}));

// Every sheet is checked before anything is written, and every problem is named by its
// sheet and cell, the unknown sheet's name among them.
TEST_F(BankImportTest, EveryProblemOfEverySheetIsReportedAndNothingWritten) {
    FixtureRow tooLong = plainRow(7);
    tooLong[2].text = std::string(151, 'x');
    FixtureRow badNumber = plainRow(8);
    badNumber[0] = numberCell("70000");
    const std::string file = besideBank(
        "edited.xlsx",
        workbookBytes({{{"dane100.dat", {plainRow(1), tooLong}},
                        {"dane500.dat", {badNumber}},
                        {"dane1000.dat", {plainRow(3)}}}}));
    const auto before = bankSnapshot();
    const ProgramRun imported = run({"import", "--all", file});
    EXPECT_EQ(imported.exitStatus, 1);
    EXPECT_THAT(imported.err, HasSubstr(file + ", sheet dane100.dat:C3: record 2, question: "));
    EXPECT_THAT(imported.err, HasSubstr(file + ", sheet dane500.dat:A2: record 1, status: "));
    EXPECT_THAT(imported.err, HasSubstr("nothing imported; every level is left untouched"));
    EXPECT_EQ(imported.out, "");
    EXPECT_EQ(bankSnapshot(), before);

    const std::string unknown = besideBank(
        "unknown.xlsx", workbookBytes({{{"dane100.dat", {plainRow(1)}},
                                        {"Sheet2", {plainRow(2)}},
                                        {"dane123.dat", {plainRow(3)}}}}));
    const ProgramRun refused = run({"import", "--all", unknown});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_THAT(refused.err,
                HasSubstr("sheets named after no prize level's file: \"Sheet2\", \"dane123.dat\""));
    EXPECT_EQ(bankSnapshot(), before);
}

// The everyday recalibration: a question leaves level 500 for level 1000 in one import.
TEST_F(BankImportTest, AQuestionMovedBetweenSheetsIsShownAndCommittedAndUndoneLevelByLevel) {
    const auto before = bankSnapshot();
    const Bytes old500 = readBytes(levelFile("500"));
    const Bytes old1000 = readBytes(levelFile("1000"));
    ASSERT_EQ(run({"export", "--all", "--format", "json", "-o", "../bank.json"}).exitStatus, 0);
    nlohmann::json bank = nlohmann::json::parse(readBeside("bank.json"));
    bank["levels"][2]["questions"].push_back(bank["levels"][1]["questions"][2]);
    bank["levels"][1]["questions"].erase(2);
    const std::string file = besideBank("moved.json", bank.dump());

    const ProgramRun diff = run({"diff", "--all", file});
    EXPECT_EQ(diff.exitStatus, 1) << diff.err;
    EXPECT_THAT(diff.out, HasSubstr("between levels: 1 question moved"));
    EXPECT_THAT(diff.out, HasSubstr("moved  number 502  dane500.dat record 3 \u2192 dane1000.dat "
                                    "record 3"));
    EXPECT_THAT(diff.out, HasSubstr("2 levels would change, 1 unchanged"));
    const ProgramRun json = run({"diff", "--all", "--json", file});
    const nlohmann::json changes = nlohmann::json::parse(json.out);
    ASSERT_EQ(changes["movedBetweenLevels"].size(), 1u);
    EXPECT_EQ(changes["movedBetweenLevels"][0]["from"], "dane500.dat");
    EXPECT_EQ(changes["movedBetweenLevels"][0]["to"], "dane1000.dat");

    const ProgramRun dry = run({"import", "--all", "--dry-run", file});
    EXPECT_EQ(dry.exitStatus, 0) << dry.err;
    EXPECT_THAT(dry.out, HasSubstr("between levels: 1 question moved"));
    EXPECT_EQ(bankSnapshot(), before);

    const ProgramRun imported = run({"import", "--all", file});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_THAT(imported.out, HasSubstr("2 levels committed together"));
    Bytes new500 = records(old500, 0, 2);
    const Bytes moved = records(old500, 3, 1);
    new500.insert(new500.end(), moved.begin(), moved.end());
    Bytes new1000 = old1000;
    const Bytes question = records(old500, 2, 1);
    new1000.insert(new1000.end(), question.begin(), question.end());
    EXPECT_TRUE(readBytes(levelFile("500")) == new500);
    EXPECT_TRUE(readBytes(levelFile("1000")) == new1000);
    EXPECT_EQ(run({"diff", "--all", file}).exitStatus, 0);

    for (const std::string level : {"500", "1000"}) {
        const ProgramRun undone = run({"undo", level});
        ASSERT_EQ(undone.exitStatus, 0) << undone.err;
    }
    EXPECT_EQ(snapshotBesideHistory(), before);
}

// The commit's journal as the tests know it on their own: lines that each end in a check (FNV-1a,
// 64 bits, of the line's text), the levels' prepared files with the size and hash of their
// content, then a commit line with the hash of everything before it.
std::string hex64(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ULL;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string digits(16, '0');
    for (std::size_t i = 16; i-- > 0; hash >>= 4) {
        digits[i] = kDigits[hash & 0xF];
    }
    return digits;
}
std::string checkedLine(const std::string& text) {
    return text + " " + hex64(text) + "\n";
}
std::string journalLines(const std::vector<std::pair<std::string, Bytes>>& levels) {
    std::string text = checkedLine("qbank-commit 1");
    for (const auto& [level, content] : levels) {
        text += checkedLine("level " + level + " " + level + ".~qc4242 " +
                            std::to_string(content.size()) + " " +
                            hex64(std::string(content.begin(), content.end())));
    }
    return text;
}
std::string commitLine(const std::string& lines, std::size_t levels) {
    return checkedLine("commit " + std::to_string(levels) + " " + hex64(lines));
}

// Any command finishes a commit that ended after its first replace before it reads: here
// status, which otherwise writes nothing.
TEST_F(BankImportTest, TheNextCommandFinishesACommitThatEndedHalfWay) {
    const Bytes new500 = levelBytes(7000, 2);
    const Bytes new1000 = levelBytes(8000, 1);
    const std::string lines = journalLines({{"dane500.dat", new500}, {"dane1000.dat", new1000}});
    const std::string journal = lines + commitLine(lines, 2);
    writeBytes(folder_.bank() / "qbank-commit.journal", Bytes(journal.begin(), journal.end()));
    writeLevel("500", new500);  // replaced before the end
    writeBytes(folder_.bank() / "dane1000.dat.~qc4242", new1000);
    const Bytes old100 = readBytes(levelFile("100"));

    const ProgramRun status = run({"status"});
    EXPECT_EQ(status.exitStatus, 0) << status.err;
    EXPECT_THAT(status.err, HasSubstr("it is finished now: dane1000.dat took its imported "
                                      "content"));
    EXPECT_TRUE(readBytes(levelFile("500")) == new500);
    EXPECT_TRUE(readBytes(levelFile("1000")) == new1000);
    EXPECT_TRUE(readBytes(levelFile("100")) == old100);
    EXPECT_EQ(bankSnapshot().size(), 3u);  // the journal and the prepared file are gone
}

// A journal without its commit line is undone: the prepared files it names and proves its own
// by their content go, and no level changes.
TEST_F(BankImportTest, TheNextCommandUndoesACommitWhoseJournalWasCut) {
    const Bytes new500 = levelBytes(7000, 2);
    const std::string journal = journalLines({{"dane500.dat", new500}});
    writeBytes(folder_.bank() / "qbank-commit.journal", Bytes(journal.begin(), journal.end()));
    writeBytes(folder_.bank() / "dane500.dat.~qc4242", new500);
    writeBytes(folder_.bank() / "dane1000.dat.~qc4242", levelBytes(1, 1));  // named by no line
    auto expected = bankSnapshot();
    expected.erase("qbank-commit.journal");
    expected.erase("dane500.dat.~qc4242");

    const ProgramRun shown = run({"show", "500"});
    EXPECT_EQ(shown.exitStatus, 0) << shown.err;
    EXPECT_THAT(shown.err, HasSubstr("it is undone (removed its own files: dane500.dat.~qc4242, "
                                     "qbank-commit.journal)"));
    EXPECT_EQ(bankSnapshot(), expected);
}

// A whole-bank import that the commit refuses before it writes anything (here beside a
// damaged journal that is kept for a person to look at) says once that nothing was changed,
// and keeps no history entry for an import that never happened.
TEST_F(BankImportTest, ACommitRefusedBeforeItsFirstWriteSaysSoOnce) {
    const std::string file = "../bank.json";
    ASSERT_EQ(run({"export", "--all", "--format", "json", "-o", file}).exitStatus, 0);
    writeLevel("500", levelBytes(9, 1));
    const std::string damaged = "not a journal\n";
    writeBytes(folder_.bank() / "qbank-commit.journal", Bytes(damaged.begin(), damaged.end()));
    const auto before = bankSnapshot();

    const ProgramRun imported = run({"import", "--all", file});
    EXPECT_EQ(imported.exitStatus, 1);
    EXPECT_THAT(imported.err, HasSubstr("qbank-commit.journal is in the bank's folder"));
    EXPECT_THAT(imported.err, HasSubstr("nothing was changed"));
    EXPECT_EQ(imported.err.find("nothing was changed"), imported.err.rfind("nothing was changed"))
        << imported.err;
    EXPECT_THAT(imported.err, Not(HasSubstr("nothing imported")));
    EXPECT_THAT(imported.out, Not(HasSubstr("kept in the history"))) << imported.out;
    auto after = bankSnapshot();
    after.erase(".qbank-history");  // the folder may stay, empty: no entry is in it
    EXPECT_EQ(after, before);
}

// A prepared file that no journal names (its commit was undone, and the undo ended early) is
// no journal's to remove and no clean-up's either: it stays, and check says what it is.
TEST_F(BankImportTest, APreparedFileWithoutItsJournalIsKeptAndNamed) {
    writeBytes(folder_.bank() / "dane500.dat.~qc4242", levelBytes(7000, 2));
    const auto before = bankSnapshot();
    ASSERT_EQ(run({"restore", "500"}).exitStatus, 0);
    ASSERT_EQ(run({"import", "500", "--allow-empty", besideBank("empty.json", "{\"questions\":[]}")})
                  .exitStatus,
              0);
    EXPECT_TRUE(readBytes(folder_.bank() / "dane500.dat.~qc4242") ==
                before.at("dane500.dat.~qc4242"));
    const ProgramRun checked = run({"check"});
    EXPECT_EQ(checked.exitStatus, 1);
    EXPECT_THAT(checked.out, HasSubstr("dane500.dat.~qc4242: the new content that an import --all "
                                       "prepared for this level"));
}

}  // namespace
}  // namespace qbank::test
