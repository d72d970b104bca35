// qbank restore, run as a user would.
#include "qbank_test.h"

namespace qbank::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The file a restore leaves: the records whose Status is 1, in order, with Available 1 and
// every other byte as it was.
Bytes restored(const std::vector<FixtureRecord>& records) {
    // Built from the fixtures rather than from the program's output, so the tests have an
    // independent answer to compare with.
    Bytes bytes;
    for (const FixtureRecord& record : records) {
        // Status is compared as two bytes, low byte first: 01 00 is kept, while 01 01 would be 257
        // and is dropped.
        if (record.bytes()[0] == 1 && record.bytes()[1] == 0) {
            // Taken before the insert, so that it marks where this record begins among those
            // already kept.
            const std::size_t start = bytes.size();
            bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
            // Available lies 266 bytes into the record; counting from `start` changes the copy
            // just appended and not an earlier one.
            bytes[start + 266] = 1;
        }
    }
    return bytes;
}

// Status 1, 0, 1, 2 with Available 0, 0, 1, 0: two kept, two dropped.
std::vector<FixtureRecord> mixedRecords() {
    // A Status of 2 beside the 0 shows that being non-zero is not enough to be kept. The second
    // kept record already has Available 1, which must stay 1, and the differing numbers would
    // reveal a swapped order.
    return {FixtureRecord(1, 11, 0).question("kept one"), FixtureRecord(0, 12, 0),
            FixtureRecord(1, 13, 1).question("kept two"), FixtureRecord(2, 14, 0)};
}

// Adds a bank filled with the prize levels. The records come back by level, so a test can work out
// each file both as written and as restored() would leave it.
class RestoreTest : public QbankTest {
  protected:
    // Every prize level's file with `count` distinct records, except the missing ones.
    std::map<std::string, std::vector<FixtureRecord>> writeAllLevels(
        const std::vector<std::string>& missing = {}) {
        std::map<std::string, std::vector<FixtureRecord>> written;
        // Runs on across the levels, so no two files are alike: with none missing, level 100 gets
        // 1 and 2, level 200 gets 3 and 4. Bytes that ended up in the wrong level's file would
        // show.
        std::uint32_t number = 1;
        for (const std::string& level : kPrizeLevels) {
            // A missing level gets neither a file nor an entry in the returned map, so loops over
            // the map pass it by.
            if (std::find(missing.begin(), missing.end(), level) != missing.end()) {
                continue;
            }
            // One record to keep and one to drop. The dropped one has Available 1, so keeping by
            // Available instead of Status would fail. Braces evaluate left to right, which makes
            // the two increments in one statement well defined.
            std::vector<FixtureRecord> records{FixtureRecord(1, number++, 0),
                                               FixtureRecord(3, number++, 1)};
            writeLevel(level, bankBytes(records));
            written[level] = records;
        }
        return written;
    }
};

TEST_F(RestoreTest, RestoresALevelAndSaysWhatItKeptAndDropped) {
    writeLevel("500", bankBytes(mixedRecords()));

    const ProgramRun result = run({"restore", "500"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(withoutHistoryReport(result.out), "level 500 (dane500.dat): kept 2, dropped 2\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readBytes(levelFile("500")), restored(mixedRecords()));
}

TEST_F(RestoreTest, SeveralLevelsStopAtTheFirstFailure) {
    writeLevel("100", bankBytes(mixedRecords()));
    writeLevel("300", bankBytes(mixedRecords()));
    writeLevel("500", bankBytes(mixedRecords()));

    // Level 200 was given no file, so the run fails at its second level with two more still to
    // come.
    const ProgramRun result = run({"restore", "100", "200", "300", "500"});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(withoutHistoryReport(result.out), "level 100 (dane100.dat): kept 2, dropped 2\n");
    // The failed level has its own line; the list of untouched levels holds just those named after
    // it.
    EXPECT_EQ(result.err,
              "qbank: level 200 (dane200.dat): File not found.\n"
              "qbank: stopped; left untouched: 300 500\n");
    // The levels done before the failure stay restored: a stop does not roll them back.
    EXPECT_EQ(readBytes(levelFile("100")), restored(mixedRecords()));
    EXPECT_FALSE(std::filesystem::exists(levelFile("200")));
    // These records would lose two of their four in a restore, so equal bytes prove that the level
    // was not processed.
    EXPECT_EQ(readBytes(levelFile("300")), bankBytes(mixedRecords()));
    EXPECT_EQ(readBytes(levelFile("500")), bankBytes(mixedRecords()));
}

TEST_F(RestoreTest, AllRestoresEveryPrizeLevelInOrder) {
    const auto written = writeAllLevels();

    const ProgramRun result = run({"restore", "--all"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    std::vector<std::string> expected;
    // Goes by kPrizeLevels and not by the map, whose text keys would put "1000" before "200".
    // Comparing the whole list of lines then checks the order too.
    for (const std::string& level : kPrizeLevels) {
        expected.push_back("level " + level + " (dane" + level + ".dat): kept 1, dropped 1");
        EXPECT_EQ(readBytes(levelFile(level)), restored(written.at(level))) << level;
    }
    EXPECT_EQ(linesOf(withoutHistoryReport(result.out)), expected);
}

TEST_F(RestoreTest, AllStopsAtAMissingLevelAndLeavesTheRestUntouched) {
    const auto written = writeAllLevels({"4000"});

    const ProgramRun result = run({"restore", "--all"});

    EXPECT_EQ(result.exitStatus, 1);
    // Six levels come before 4000: 100, 200, 300, 500, 1000 and 2000, with one line each.
    EXPECT_EQ(linesOf(withoutHistoryReport(result.out)).size(), 6u) << result.out;
    EXPECT_THAT(linesOf(result.err),
                ElementsAre("qbank: level 4000 (dane4000.dat): File not found.",
                            "qbank: stopped; left untouched: 8000 16000 32000 64000 125000 "
                            "250000 500000 1000000"));
    for (const auto& [level, records] : written) {
        // Compared as numbers, because as text "16000" would come before "4000" and be expected
        // restored.
        const bool before = std::stoul(level) < 4000;
        EXPECT_EQ(readBytes(levelFile(level)), before ? restored(records) : bankBytes(records))
            << level;
    }
    EXPECT_FALSE(std::filesystem::exists(levelFile("4000")));
}

TEST_F(RestoreTest, DryRunReportsTheSameAndWritesNothing) {
    writeLevel("100", bankBytes(mixedRecords()));
    // Here nothing is to be dropped, and the empty file below is a valid level with no records,
    // not a failure.
    writeLevel("200", bankBytes(plainRecords(3)));
    writeLevel("300", {});
    const auto before = bankSnapshot();

    const ProgramRun dry = run({"restore", "100", "200", "300", "--dry-run"});

    EXPECT_EQ(dry.exitStatus, 0) << dry.err;
    // The output is compared unfiltered, so a dry run that reported a file kept in the history
    // would fail here.
    EXPECT_THAT(linesOf(dry.out), ElementsAre("level 100 (dane100.dat): would keep 2, would drop 2",
                                              "level 200 (dane200.dat): would keep 3, would drop 0",
                                              "level 300 (dane300.dat): would keep 0, would drop 0",
                                              "dry run: no file was changed"));
    // The snapshot takes in the history as well, so a dry run may not leave anything there either.
    EXPECT_EQ(bankSnapshot(), before);

    // Runs on the files the dry run left alone, so the counts must match those it foretold.
    const ProgramRun real = run({"restore", "100", "200", "300"});
    EXPECT_THAT(linesOf(withoutHistoryReport(real.out)),
                ElementsAre("level 100 (dane100.dat): kept 2, dropped 2",
                            "level 200 (dane200.dat): kept 3, dropped 0",
                            "level 300 (dane300.dat): kept 0, dropped 0"));
}

TEST_F(RestoreTest, DryRunOfAllStopsWhereTheRestoreWouldAndWritesNothing) {
    writeAllLevels({"2000"});
    const auto before = bankSnapshot();

    const ProgramRun result = run({"restore", "--all", "--dry-run"});

    EXPECT_EQ(result.exitStatus, 1);
    // Levels 100, 200, 300, 500 and 1000 come before 2000. The closing "dry run: no file was
    // changed" would be a sixth line, so it must not appear when the run stops early.
    EXPECT_EQ(linesOf(result.out).size(), 5u) << result.out;
    EXPECT_THAT(result.err, HasSubstr("qbank: level 2000 (dane2000.dat): File not found.\n"));
    EXPECT_THAT(result.err, HasSubstr("not reached: 4000 8000"));
    EXPECT_EQ(bankSnapshot(), before);
}

// One way for level 300 to be unusable: `records` whole records followed by the bytes of `tail`,
// or a folder in the file's place, in which case those two are not used. `message` is the part of
// the error that differs between cases.
struct FailureCase {
    std::string name;
    std::size_t records;
    std::string tail;
    bool folderInstead;
    std::string message;
};

// GoogleTest finds this by its name and the argument's namespace, and prints the case's name in
// failures instead of the object's raw bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

// RestoreTest already derives from ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RestoreFailureTest : public RestoreTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RestoreFailureTest, FailsWithTheWindowsMessageAndLeavesTheFile) {
    const FailureCase& failure = GetParam();
    if (failure.folderInstead) {
        std::filesystem::create_directory(levelFile("300"));
    } else {
        writeLevel("300", bankBytes(plainRecords(failure.records), failure.tail));
    }
    // A good level behind the bad one, to show that the run stops instead of skipping ahead.
    writeLevel("500", bankBytes(plainRecords(1)));
    const auto before = bankSnapshot();
    const std::string expectedError = "qbank: level 300 (dane300.dat): " + failure.message +
                                      "\nqbank: stopped; left untouched: 500\n";

    // The dry run goes first and must leave the folder as it was, so that the real run meets the
    // same fault.
    const ProgramRun dry = run({"restore", "300", "500", "--dry-run"});
    EXPECT_EQ(bankSnapshot(), before);
    const ProgramRun real = run({"restore", "300", "500"});

    EXPECT_EQ(real.exitStatus, 1);
    EXPECT_EQ(real.out, "");
    EXPECT_EQ(real.err, expectedError);
    // Also covers the history: a refused restore keeps no copy there.
    EXPECT_EQ(bankSnapshot(), before);
    EXPECT_EQ(dry.exitStatus, 1);
    EXPECT_EQ(dry.out, "");
    // The first line and the exit status match the real run; the second line alone is worded
    // differently.
    EXPECT_EQ(dry.err, "qbank: level 300 (dane300.dat): " + failure.message +
                           "\nqbank: a restore would stop here; not reached: 500\n");
}

// With 3500 whole records, the one-byte tail begins a 3501st and is reported as cut, not as one
// too many; 3501 whole records exceed the limit. The case names become part of the test names, so
// they may hold letters and digits but no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreFailureTest,
    ::testing::Values(
        FailureCase{"PartialLastRecord", 2, "x", false, "Read beyond end of file."},
        // The same refusal as any cut last record, as inspection calls it.
        FailureCase{"CutRecordAfter3500", 3500, "x", false, "Read beyond end of file."},
        FailureCase{"MoreThan3500Records", 3501, "", false, "Too many records: more than 3500."},
        FailureCase{"FolderInTheFilesPlace", 0, "", true, "File access denied."}),
    [](const auto& testCase) { return testCase.param.name; });

// A backup left where the level file is missing: the dry run says it would go back and what
// the restore would then keep, instead of "File not found"; the restore does just that.
TEST_F(RestoreTest, TheDryRunSaysWhatTheCleanUpWouldDoAndTheRestoreDoesIt) {
    writeBytes(folder_.bank() / "dane500.dat.~qr77b", bankBytes(mixedRecords()));
    writeBytes(folder_.bank() / "dane500.dat.~qr78b", bankBytes(mixedRecords()));
    // Makes the second backup an hour older, since two files written in a row could carry nearly
    // the same time. The newer one, ~qr77b, is to be put back although its name sorts first.
    std::filesystem::last_write_time(
        folder_.bank() / "dane500.dat.~qr78b",
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

    const ProgramRun dry = run({"restore", "500", "--dry-run"});
    // Has to follow the dry run, because it puts the backup back and so changes what a dry run
    // would find.
    const ProgramRun real = run({"restore", "500"});

    EXPECT_EQ(dry.exitStatus, 0) << dry.err;
    const std::vector<std::string> lines = linesOf(dry.out);
    // An ASSERT, because the lines are indexed below and a shorter list would be read past its
    // end.
    ASSERT_EQ(lines.size(), 4u) << dry.out;
    EXPECT_THAT(lines[0], HasSubstr("level 500 (dane500.dat): clean-up would put back "
                                    "dane500.dat.~qr77b"));
    EXPECT_THAT(lines[1], HasSubstr("clean-up would leave dane500.dat.~qr78b"));
    EXPECT_THAT(lines[1], HasSubstr("compare it with the level file"));
    EXPECT_EQ(lines[2], "level 500 (dane500.dat): would keep 2, would drop 2");
    EXPECT_EQ(real.exitStatus, 0) << real.err;
    EXPECT_THAT(real.out, HasSubstr("clean-up: put back dane500.dat.~qr77b"));
    // The level file did not exist before: the backup was put back and then restored in the same
    // run.
    EXPECT_EQ(readBytes(levelFile("500")), restored(mixedRecords()));
    EXPECT_TRUE(std::filesystem::exists(folder_.bank() / "dane500.dat.~qr78b"));
}

TEST_F(RestoreTest, AReadOnlyFileIsRefusedByTheRestoreAndTheDryRun) {
    ASSERT_FALSE(processIgnoresFilePermissions())
        << "run as an unprivileged user: here read-only files can be opened for writing, so "
           "this test would prove nothing";
    writeLevel("100", bankBytes(mixedRecords()));
    makeReadOnly(levelFile("100"));
    const auto before = bankSnapshot();

    for (const bool dryRun : {true, false}) {
        std::vector<std::string> arguments{"restore", "100"};
        if (dryRun) {
            arguments.push_back("--dry-run");
        }
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitStatus, 1) << dryRun;
        // No level follows this one, so the message has no second line about levels left
        // untouched.
        EXPECT_EQ(result.err, "qbank: level 100 (dane100.dat): File access denied.\n") << dryRun;
        EXPECT_EQ(bankSnapshot(), before) << dryRun;
    }
}

TEST_F(RestoreTest, DirRestoresInTheBankFolder) {
    writeLevel("250000", bankBytes(mixedRecords()));

    // Started in the root folder and not through run(), whose working folder is already the bank;
    // the level file is found here because of --dir.
    const ProgramRun result =
        runQbankProgram({"restore", "250000", "--dir", folder_.bank().string()}, folder_.root());

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(withoutHistoryReport(result.out),
              "level 250000 (dane250000.dat): kept 2, dropped 2\n");
    EXPECT_EQ(readBytes(levelFile("250000")), restored(mixedRecords()));
}

TEST_F(RestoreTest, DirThatDoesNotExistIsAUsageError) {
    const ProgramRun result = run({"restore", "100", "--dir", "no such folder"});

    // Usage errors end with 2, while a restore that fails on a level ends with 1.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr("no such folder"));
}

TEST_F(RestoreTest, APathWhereALevelGoesIsRefusedBeforeAnyFileIsTouched) {
    writeLevel("100", bankBytes(mixedRecords()));
    writeLevel("500", bankBytes(mixedRecords()));
    const auto before = bankSnapshot();

    for (const bool dryRun : {false, true}) {
        // A good level comes before the first bad one, so checking each argument only when its
        // turn came would already have changed level 100.
        std::vector<std::string> arguments{"restore", "100", "old/100", "500", "..\\x"};
        if (dryRun) {
            arguments.push_back("--dry-run");
        }
        const ProgramRun result = run(arguments);

        EXPECT_EQ(result.exitStatus, 2) << dryRun;
        EXPECT_EQ(result.out, "");
        // Both bad arguments are reported, in the order given, and the text is the same with and
        // without --dry-run.
        EXPECT_EQ(result.err,
                  "qbank: 'old/100' is not a level: a level is a prize amount such as 500, whose "
                  "file is dane500.dat in the bank's folder (--dir)\n"
                  "qbank: '..\\x' is not a level: a level is a prize amount such as 500, whose "
                  "file is dane500.dat in the bank's folder (--dir)\n"
                  "qbank: nothing restored\n");
        EXPECT_EQ(bankSnapshot(), before);
    }
}

}  // namespace
}  // namespace qbank::test
