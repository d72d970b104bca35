// qbank check, run as a user would: every kind of problem that would keep a level's file from
// being exported and imported again as it is, one line each.
#include "qbank_test.h"

namespace qbank::test {
namespace {

using ::testing::ElementsAre;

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
