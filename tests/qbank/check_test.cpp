// qbank check, run as a user would: every kind of problem that would keep a level's file from
// being exported and imported again as it is, one line each.
#include "qbank_test.h"

namespace qbank::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class CheckTest : public QbankTest {};

TEST_F(CheckTest, ASoundBankHasNoProblems) {
    writeLevel("100", bankBytes(plainRecords(3)));
    writeLevel("200", {});

    const ProgramRun result = run({"check"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "no problems in 2 level files (13 levels have no file)\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(CheckTest, FindsEachKindOfProblem) {
    writeLevel("100", bankBytes(plainRecords(2)));
    writeLevel("200", bankBytes(plainRecords(1), "tail"));
    writeLevel("300",
               bankBytes({FixtureRecord(1, 1, 0), FixtureRecord(1, 2, 0).lengthByte(kQuestion, 151),
                          FixtureRecord(1, 3, 0).lengthByte(kAnswers[3], 255)}));
    writeLevel("500", bankBytes(plainRecords(3501)));
    // A folder where a level's file should be cannot be read.
    std::filesystem::create_directory(levelFile("1000"));
    const auto before = bankSnapshot();

    const ProgramRun result = run({"check"});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(
        linesOf(result.out),
        ElementsAre("level 200 (dane200.dat): partial last record (4 bytes)",
                    "level 300 (dane300.dat): record 2: question: length byte 151 is above the "
                    "field's capacity of 150",
                    "level 300 (dane300.dat): record 3: answer4: length byte 255 is above the "
                    "field's capacity of 25",
                    "level 500 (dane500.dat): more than 3500 records",
                    "level 1000 (dane1000.dat): unreadable: File access denied.",
                    "5 problems in 5 level files (10 levels have no file)"));
    EXPECT_EQ(bankSnapshot(), before);  // a check never writes
}

// A person who meets a backup after a crash checks it, and any bank file, by its path; the
// advice on how to settle a backup is said once, however many backups there are.
TEST_F(CheckTest, ChecksFilesByPathAndSaysTheAdviceOnce) {
    writeLevel("500", bankBytes(plainRecords(2)));
    writeBytes(folder_.bank() / "dane500.dat.~qr12b", bankBytes(plainRecords(1), "cut"));
    writeBytes(folder_.bank() / "dane500.dat.~qr13b", bankBytes(plainRecords(1)));

    const ProgramRun levels = run({"check"});
    const ProgramRun byPath = run({"check", "dane500.dat.~qr12b", "500", "gone.dat"});

    EXPECT_EQ(levels.exitStatus, 1);
    const std::vector<std::string> lines = linesOf(levels.out);
    ASSERT_EQ(lines.size(), 4u) << levels.out;
    EXPECT_EQ(lines[0],
              "level 500 (dane500.dat): dane500.dat.~qr12b: a backup of the level's earlier "
              "questions, left by a rewrite that ended before it could delete it");
    EXPECT_THAT(lines[1], HasSubstr("dane500.dat.~qr13b: a backup"));
    EXPECT_THAT(lines[2], StartsWith("* a backup beside its level file: compare it with the "
                                     "level file (qbank show BACKUP shows it)"));
    EXPECT_EQ(lines[3], "2 problems in 1 level file (14 levels have no file)");

    EXPECT_EQ(byPath.exitStatus, 1) << byPath.err;
    EXPECT_THAT(linesOf(byPath.out),
                ElementsAre("dane500.dat.~qr12b: partial last record (3 bytes)",
                            HasSubstr("level 500 (dane500.dat): dane500.dat.~qr12b: a backup"),
                            HasSubstr("level 500 (dane500.dat): dane500.dat.~qr13b: a backup"),
                            "gone.dat: File not found.",
                            StartsWith("* a backup beside its level file"),
                            "4 problems in 2 files"));
}

// Beside a missing level file the advice is what a restore does with the backup.
TEST_F(CheckTest, TheAdviceFitsAMissingLevelFile) {
    writeBytes(folder_.bank() / "dane500.dat.~qr12b", bankBytes(plainRecords(1)));
    writeBytes(folder_.bank() / "dane1000.dat.~qr12b", bankBytes(plainRecords(1)));

    const ProgramRun result = run({"check"});

    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_EQ(lines[2],
              "* a backup where there is no level file: a restore of the level puts its newest "
              "backup of whole records back (qbank show BACKUP shows it first)");
}

TEST_F(CheckTest, DirNamesTheBank) {
    writeLevel("100", bankBytes(plainRecords(1), "x"));

    const ProgramRun result =
        runQbankProgram({"check", "--dir", folder_.bank().string()}, folder_.root());

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(linesOf(result.out).front(), "level 100 (dane100.dat): partial last record (1 byte)");
}

TEST_F(CheckTest, AMissingFolderIsAUsageError) {
    const ProgramRun result = run({"check", "--dir", "no such folder"});

    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err, "qbank: no such folder: no such folder\n");
}

}  // namespace
}  // namespace qbank::test
