// qbank status, run as a user would.
#include <nlohmann/json.hpp>

#include "qbank_test.h"

namespace qbank::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Shared by the plain tests and by StatusDamageTest, so both find a table row in the same way.
class StatusTest : public QbankTest {
  protected:
    // The squeezed table row of a level, found by its first column.
    static std::string rowOf(const ProgramRun& result, const std::string& level) {
        for (const std::string& line : linesOf(result.out)) {
            const std::string row = squeezed(line);
            // The blank after the level keeps "100" from matching the rows of 1000 and 1000000.
            // Searching backwards from position 0 can match only at the start of the row.
            if (row.rfind(level + " ", 0) == 0) {
                return row;
            }
        }
        // A missing row comes back as text, so the caller's comparison fails and prints which
        // level was not found.
        return "(no row for " + level + ")";
    }
};

// FixtureRecord takes Status, the record's number and Available. Level 100 counts as dropped its
// two records whose Status is not 1, and these overlap with the others: 2 available and 2 used
// already make up all 4. It is the largest level, so its bar has the full 16 characters, half of
// them "#"; the 3 records of level 1000000 get 3/4 of that, 12 dots.
TEST_F(StatusTest, OneRowPerPrizeLevelInOrderWithCounts) {
    // Status 1, 0, 1, 2 and Available 0, 1, 1, 0: two dropped by a restore, two used.
    writeLevel("100", bankBytes({FixtureRecord(1, 1, 0), FixtureRecord(0, 2, 1),
                                 FixtureRecord(1, 3, 1), FixtureRecord(2, 4, 0)}));
    // An empty file is a level with zero questions, not a missing one: its row says "yes" and four
    // zeros, where level 200 says "no" and dashes. It has no bar, so the last "-" of its row
    // stands for no problems.
    writeLevel("500", {});
    writeLevel("1000000", bankBytes(plainRecords(3)));

    const ProgramRun result = run({"status"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    // The header and 15 levels, with no advice below them as there is no backup. The test stops
    // here if the count is wrong, because the lines are reached by index afterwards.
    ASSERT_EQ(lines.size(), 16u) << result.out;
    EXPECT_EQ(squeezed(lines[0]),
              "level file exists records available used dropped #=avail .=used problems");
    for (std::size_t i = 0; i < kPrizeLevels.size(); ++i) {
        // Compares one character more than the level, the blank, so that a row of 1000 cannot pass
        // for 100.
        EXPECT_EQ(squeezed(lines[i + 1]).substr(0, kPrizeLevels[i].size() + 1),
                  kPrizeLevels[i] + " ");
    }
    EXPECT_EQ(rowOf(result, "100"), "100 dane100.dat yes 4 2 2 2 ########........ -");
    EXPECT_EQ(rowOf(result, "200"), "200 dane200.dat no - - - - -");
    EXPECT_EQ(rowOf(result, "500"), "500 dane500.dat yes 0 0 0 0 -");
    EXPECT_EQ(rowOf(result, "1000000"), "1000000 dane1000000.dat yes 3 0 3 0 ............ -");
    EXPECT_EQ(result.err, "");
}

// Describes what stands in the place of level 300 and what status then says of it and of level
// 100, which is sound in each case.
struct DamageCase {
    std::string name;
    std::size_t records;  // whole records written
    std::string tail;     // bytes after them
    // When this is set, `records` and `tail` are not used.
    bool folderInstead;   // a folder in the file's place
    int exitStatus;
    std::string row;          // the squeezed row of level 300
    // Shows how the scale works. Against 2 records or fewer, level 100 is the largest and fills
    // all 16 characters; against 3500 its share, 2/3500 of 16, is far below one character, yet a
    // level with questions still shows one dot.
    std::string hundredsBar;  // level 100's two records, to the scale of the larger level
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

class StatusDamageTest : public StatusTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(StatusDamageTest, ReportsTheDamageAndFailsOnlyForDamage) {
    const DamageCase& damage = GetParam();
    writeLevel("100", bankBytes(plainRecords(2)));
    if (damage.folderInstead) {
        // The path exists but cannot be read as a file, so the row has "yes" and then dashes for
        // the counts.
        std::filesystem::create_directory(levelFile("300"));
    } else {
        writeLevel("300", bankBytes(plainRecords(damage.records), damage.tail));
    }
    const auto before = bankSnapshot();

    const ProgramRun result = run({"status"});

    EXPECT_EQ(result.exitStatus, damage.exitStatus) << result.out << result.err;
    EXPECT_EQ(rowOf(result, "300"), damage.row);
    // Damage in one level must leave the counts of another alone; only the length of the bar may
    // follow the size of level 300.
    EXPECT_EQ(rowOf(result, "100"), "100 dane100.dat yes 2 0 2 0 " + damage.hundredsBar + " -");
    EXPECT_EQ(bankSnapshot(), before) << "status must never write";
}

// The limit is tried on both sides: 3500 records are sound with exit status 0, 3501 are a problem
// with status 1. Bytes after the last whole record are never counted as a record, even 279 of
// them. Two problems of one level share its cell, parted by "; ", and a single byte is written "1
// byte".
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusDamageTest,
    ::testing::Values(
        DamageCase{"PartialLastRecord", 2, std::string(100, 'x'), false, 1,
                   "300 dane300.dat yes 2 0 2 0 ................ partial last record (100 bytes)",
                   "................"},
        DamageCase{"OnlyAPartialRecord", 0, std::string(279, 'x'), false, 1,
                   "300 dane300.dat yes 0 0 0 0 partial last record (279 bytes)",
                   "................"},
        DamageCase{"MoreThan3500Records", 3501, "", false, 1,
                   "300 dane300.dat yes 3501 0 3501 0 ................ more than 3500 records",
                   "."},
        DamageCase{"Exactly3500RecordsAreSound", 3500, "", false, 0,
                   "300 dane300.dat yes 3500 0 3500 0 ................ -", "."},
        DamageCase{
            "BothDamages", 3501, "x", false, 1,
            "300 dane300.dat yes 3501 0 3501 0 ................ partial last record (1 byte); "
            "more than 3500 records",
            "."},
        DamageCase{"UnreadableFolderInTheFilesPlace", 0, "", true, 1,
                   "300 dane300.dat yes - - - - unreadable: File access denied.",
                   "................"}),
    [](const auto& testCase) { return testCase.param.name; });

// Here the file permissions themselves stand guard: a status that opened a level file for writing
// or created a file in the folder would be refused by the system, which is why the test needs a
// user whom permissions bind.
TEST_F(StatusTest, WorksOnAReadOnlyBankAndWritesNothing) {
    ASSERT_FALSE(processIgnoresFilePermissions())
        << "run as an unprivileged user: here read-only files can be opened for writing, so "
           "this test would prove nothing";
    writeLevel("100", bankBytes({FixtureRecord(1, 1, 0), FixtureRecord(3, 2, 1)}));
    writeLevel("200", bankBytes(plainRecords(1), "xy"));
    makeReadOnly(levelFile("100"));
    makeReadOnly(levelFile("200"));
    // The folder comes last, since files can no longer be created in it afterwards.
    makeReadOnly(folder_.bank());
    const auto before = bankSnapshot();

    const ProgramRun result = run({"status"});

    // Status 1 comes from the two stray bytes in level 200, not from the permissions: level 100 is
    // just as read-only and is reported without a problem.
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(rowOf(result, "100"), "100 dane100.dat yes 2 1 1 1 ########........ -");
    EXPECT_EQ(rowOf(result, "200"),
              "200 dane200.dat yes 1 0 1 0 ........ partial last record (2 bytes)");
    EXPECT_EQ(bankSnapshot(), before);
}

TEST_F(StatusTest, DirNamesTheBankFolder) {
    writeLevel("200", bankBytes(plainRecords(5)));

    // Calls the program directly instead of through run(), which would make the bank the working
    // folder and so hide a --dir that is ignored.
    const ProgramRun result =
        runQbankProgram({"status", "--dir", folder_.bank().string()}, folder_.root());

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(rowOf(result, "200"), "200 dane200.dat yes 5 0 5 0 ................ -");
}

// A folder that does not exist ends with 2, a usage error, and prints no table. One that exists
// but holds no level file ends with 1, as a later test checks.
TEST_F(StatusTest, DirThatDoesNotExistIsAUsageError) {
    const ProgramRun result = run({"status", "--dir", "no such folder"});

    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr("no such folder"));
}

// The first four levels cover the four states: 100 is sound, 200 has a partial record, 300 is a
// folder that cannot be read, and 500 is missing.
TEST_F(StatusTest, JsonDescribesEveryLevel) {
    writeLevel("100", bankBytes({FixtureRecord(1, 1, 1), FixtureRecord(0, 2, 0)}));
    writeLevel("200", bankBytes(plainRecords(1), "abc"));
    std::filesystem::create_directory(levelFile("300"));

    const ProgramRun result = run({"status", "--json"});

    EXPECT_EQ(result.exitStatus, 1);
    const nlohmann::json status = nlohmann::json::parse(result.out);
    EXPECT_EQ(status["sound"], false);
    ASSERT_EQ(status["levels"].size(), 15u);
    for (std::size_t i = 0; i < kPrizeLevels.size(); ++i) {
        EXPECT_EQ(status["levels"][i]["level"], kPrizeLevels[i]);
        EXPECT_EQ(status["levels"][i]["file"], "dane" + kPrizeLevels[i] + ".dat");
    }
    // Compared as a whole object, so a key too many or too few fails as well, while the order of
    // the keys does not matter. The second record has Status 0 and Available 0, so it counts both
    // as used and as dropped.
    const auto level100 = nlohmann::json::parse(R"({"level": "100", "file": "dane100.dat",
        "exists": true, "records": 2, "available": 1, "used": 1, "dropped": 1, "problems": []})");
    // The delimiter json is needed because the text itself holds a parenthesis followed by a
    // quote, after "3 bytes", which would end a plain raw string there.
    const auto partial = nlohmann::json::parse(
        R"json([{"kind": "partial-last-record", "message": "partial last record (3 bytes)"}])json");
    EXPECT_EQ(status["levels"][0], level100);
    EXPECT_EQ(status["levels"][1]["records"], 1);
    EXPECT_EQ(status["levels"][1]["problems"], partial);
    EXPECT_EQ(status["levels"][2]["exists"], true);
    // Records are null both for a file that cannot be read and for one that is missing, never 0;
    // "exists" tells the two apart.
    EXPECT_EQ(status["levels"][2]["records"], nullptr);
    EXPECT_EQ(status["levels"][2]["problems"][0]["kind"], "unreadable");
    EXPECT_EQ(status["levels"][3]["exists"], false);
    EXPECT_EQ(status["levels"][3]["records"], nullptr);
}

// One leftover lies beside its level file and one where the level has no file. The second must
// show up too, in a row that otherwise reads "no" and dashes, while level 100, equally missing,
// has no problem.
TEST_F(StatusTest, LeftoverTemporaryFilesAreAProblemOfTheirLevel) {
    writeLevel("500", bankBytes(plainRecords(2)));
    writeBytes(folder_.bank() / "dane500.dat.~qr4000000-1", {1, 2});
    writeBytes(folder_.bank() / "dane2000.dat.~qr4000001", {3});

    const ProgramRun result = run({"status"});
    const ProgramRun json = run({"status", "--json"});

    EXPECT_EQ(result.exitStatus, 1) << result.out;
    EXPECT_EQ(rowOf(result, "500"),
              "500 dane500.dat yes 2 0 2 0 ................ temporary files of a rewrite (the next "
              "restore of the level removes those whose writer has ended): "
              "dane500.dat.~qr4000000-1");
    EXPECT_EQ(rowOf(result, "2000"),
              "2000 dane2000.dat no - - - - temporary files of a rewrite (the next restore of "
              "the level removes those whose writer has ended): dane2000.dat.~qr4000001");
    EXPECT_EQ(rowOf(result, "100"), "100 dane100.dat no - - - - -");
    const nlohmann::json status = nlohmann::json::parse(json.out);
    EXPECT_EQ(status["sound"], false);
    // Index 3 is level 500, as the levels come in prize order: 100, 200, 300, 500.
    EXPECT_EQ(status["levels"][3]["problems"][0]["kind"], "leftover-files");
}

// Every backup name the replace makes is a problem of its level of its own, with what it is
// and how a person settles it; check lists them too, also beside a missing level file.
TEST_F(StatusTest, EveryBackupIsAProblemOfItsLevelWithHowToSettleIt) {
    writeLevel("500", bankBytes(plainRecords(2)));
    // A "b" after the digits, alone or with one more character as in 12b1 and 7bb, makes the file
    // a backup. The names without it, such as ~qr4000000-1 in the test above, are reported as
    // leftover files instead.
    writeBytes(folder_.bank() / "dane500.dat.~qr12b", bankBytes(plainRecords(1)));
    writeBytes(folder_.bank() / "dane500.dat.~qr12b1", bankBytes(plainRecords(1)));
    writeBytes(folder_.bank() / "dane1000.dat.~qr7bb", bankBytes(plainRecords(1)));

    const ProgramRun json = run({"status", "--json"});
    const ProgramRun check = run({"check"});

    const nlohmann::json status = nlohmann::json::parse(json.out);
    EXPECT_EQ(status["sound"], false);
    const nlohmann::json& problems = status["levels"][3]["problems"];
    // The two backups of level 500 are two problems, not one that lists both. Stopping here on a
    // wrong count also keeps the loop below from passing on an empty list.
    ASSERT_EQ(problems.size(), 2u) << json.out;
    for (const nlohmann::json& problem : problems) {
        EXPECT_EQ(problem["kind"], "backup-file");
        EXPECT_NE(problem["message"].get<std::string>().find("compare it with the level file"),
                  std::string::npos);
    }
    EXPECT_EQ(status["levels"][4]["problems"][0]["kind"], "backup-file");
    EXPECT_EQ(check.exitStatus, 1);
    // The colon is part of the searched text because "dane500.dat.~qr12b" alone would also be
    // found inside "dane500.dat.~qr12b1".
    for (const char* name :
         {"dane500.dat.~qr12b:", "dane500.dat.~qr12b1:", "dane1000.dat.~qr7bb:"}) {
        EXPECT_NE(check.out.find(name), std::string::npos) << name << "\n" << check.out;
    }
}

// The table's cells say what each backup is; how to settle one is said once, under the
// table, for each case that occurs.
TEST_F(StatusTest, TheAdviceIsSaidOnceUnderTheTable) {
    // Sets up each case twice: level 500 has its file and two backups, while 1000 and 2000 have a
    // backup and no level file. Advice repeated for each backup would therefore be counted twice
    // below.
    writeLevel("500", bankBytes(plainRecords(2)));
    writeBytes(folder_.bank() / "dane500.dat.~qr12b", bankBytes(plainRecords(1)));
    writeBytes(folder_.bank() / "dane500.dat.~qr13b", bankBytes(plainRecords(1)));
    writeBytes(folder_.bank() / "dane1000.dat.~qr7b", bankBytes(plainRecords(1)));
    writeBytes(folder_.bank() / "dane2000.dat.~qr7b", bankBytes(plainRecords(1)));

    const ProgramRun result = run({"status"});

    EXPECT_EQ(result.exitStatus, 1);
    const std::vector<std::string> lines = linesOf(result.out);
    // The header, 15 levels and two lines of advice, one for each case. The advice starts at index
    // 16, right after the row of the last level.
    ASSERT_EQ(lines.size(), 18u) << result.out;
    EXPECT_THAT(lines[4], HasSubstr("dane500.dat.~qr12b: a backup of the level's earlier "
                                    "questions, left by a rewrite that ended before it could "
                                    "delete it; dane500.dat.~qr13b: a backup"));
    // Counts every place where the text occurs in the output, moving on by one character after
    // each hit.
    const auto count = [&](const std::string& text) {
        std::size_t found = 0;
        for (std::size_t at = result.out.find(text); at != std::string::npos;
             at = result.out.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    EXPECT_EQ(count("compare it with the level file"), 1u);
    EXPECT_EQ(count("a restore of the level puts its newest backup"), 1u);
    EXPECT_THAT(lines[16], StartsWith("* a backup beside its level file: compare it"));
    EXPECT_THAT(lines[17], StartsWith("* a backup where there is no level file: a restore"));
}

// Beside a missing level file there is nothing to compare a backup with: the advice says what
// a restore does with it and how to look at it.
TEST_F(StatusTest, TheAdviceForABackupFitsAMissingLevelFile) {
    writeBytes(folder_.bank() / "dane500.dat.~qr12b", bankBytes(plainRecords(1)));
    writeLevel("1000", bankBytes(plainRecords(1)));
    writeBytes(folder_.bank() / "dane1000.dat.~qr7b", bankBytes(plainRecords(1)));

    const nlohmann::json status = nlohmann::json::parse(run({"status", "--json"}).out);

    // Index 3 is level 500, whose file is missing, and index 4 is level 1000, which has both its
    // file and a backup. The conversion to a string throws if the message is absent, which fails
    // the test.
    const std::string missing = status["levels"][3]["problems"][0]["message"];
    const std::string present = status["levels"][4]["problems"][0]["message"];
    EXPECT_THAT(missing, Not(HasSubstr("compare it with the level file")));
    EXPECT_THAT(missing, HasSubstr("there is no level file"));
    EXPECT_THAT(missing, HasSubstr("qbank show dane500.dat.~qr12b"));
    EXPECT_THAT(present, HasSubstr("compare it with the level file"));
    EXPECT_THAT(present, HasSubstr("qbank show dane1000.dat.~qr7b"));
}

// A backup alone is what is left of a bank, not a wrong folder: the table shows it.
TEST_F(StatusTest, ABackupAloneIsStillABank) {
    writeBytes(folder_.bank() / "dane500.dat.~qr12b", bankBytes(plainRecords(1)));

    const ProgramRun result = run({"status"});

    EXPECT_EQ(result.exitStatus, 1);
    // An empty standard error shows that the "no level file" message was not given; the exit
    // status of 1 comes from the backup, which is a problem of its level.
    EXPECT_EQ(result.err, "");
    EXPECT_THAT(result.out, HasSubstr("dane500.dat.~qr12b"));
}

// The folder given is the one named as holding no level file.
TEST_F(StatusTest, AFolderOfNoLevelFileIsNamed) {
    std::filesystem::create_directory(folder_.root() / "docs");

    // The path is relative to the bank folder, where run() works, and the message must repeat it
    // as typed rather than speak of the working folder.
    const ProgramRun result = run({"status", "--dir", "../docs"});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "qbank: no level file in ../docs: is this the quiz's folder? It holds the files "
              "dane100.dat to dane1000000.dat; name it with --dir\n");
}

TEST_F(StatusTest, JsonOfASoundBankSaysSo) {
    writeLevel("4000", bankBytes(plainRecords(2)));

    const ProgramRun result = run({"status", "--json"});

    EXPECT_EQ(result.exitStatus, 0);
    const nlohmann::json status = nlohmann::json::parse(result.out);
    // The other 14 levels have no file, and the bank is sound all the same: a missing level is not
    // a problem in itself.
    EXPECT_EQ(status["sound"], true);
    // Index 6 is level 4000, after 100, 200, 300, 500, 1000 and 2000.
    EXPECT_EQ(status["levels"][6]["records"], 2);
}

}  // namespace
}  // namespace qbank::test

namespace qbank::test {
namespace {

// Into a file (as here) the bar is ASCII, whatever the locale: a pipe may be read in
// another code page.
TEST_F(StatusTest, DrawsABarOfAvailableAndUsedQuestionsToTheLargestLevel) {
    // Eight available questions make level 100 the largest, so one question is worth 16/8 = 2
    // characters. Level 200 with 1 available and 3 used gets "##......", and level 300 with 2 used
    // gets "....".
    std::vector<FixtureRecord> all;
    for (std::uint32_t number = 1; number <= 8; ++number) {
        all.emplace_back(1, number, 1);
    }
    writeLevel("100", bankBytes(all));
    writeLevel("200", bankBytes({FixtureRecord(1, 1, 1), FixtureRecord(1, 2, 0),
                                 FixtureRecord(1, 3, 0), FixtureRecord(1, 4, 0)}));
    writeLevel("300", bankBytes({FixtureRecord(1, 1, 0), FixtureRecord(1, 2, 0)}));

    const ProgramRun result = run({"status"});
    const ProgramRun json = run({"status", "--json"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_THAT(linesOf(result.out)[0], HasSubstr("  dropped  #=avail .=used    problems"));
    EXPECT_EQ(rowOf(result, "100"), "100 dane100.dat yes 8 8 0 0 ################ -");
    EXPECT_EQ(rowOf(result, "200"), "200 dane200.dat yes 4 1 3 0 ##...... -");
    EXPECT_EQ(rowOf(result, "300"), "300 dane300.dat yes 2 0 2 0 .... -");
    // The bars stand in one column, the problems after them.
    const std::vector<std::string> lines = linesOf(result.out);
    // Both rows have the same columns before the bar, so equal positions mean the bars start
    // together.
    EXPECT_EQ(lines[1].find("################"), lines[2].find("##......"));
    // The first "  -" of each row is its empty problems cell, since both files exist and their
    // counts are numbers. Equal positions mean that the 8-character bar is padded to the width of
    // the 16-character one.
    EXPECT_EQ(lines[1].find("  -"), lines[2].find("  -"));
    // The bar belongs to the table alone; the JSON carries the counts and neither the bar nor its
    // heading.
    EXPECT_THAT(json.out, Not(HasSubstr("#")));
    EXPECT_THAT(json.out, Not(HasSubstr("avail ")));
}

}  // namespace
}  // namespace qbank::test
