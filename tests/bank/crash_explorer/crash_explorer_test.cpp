// Every writing operation of the bank stopped dead after each of its steps, in every state
// the disk may then hold, and recovered by the next restore; and pairs of processes
// interleaved at every pair of points. Each test prints what it explored.
#include <gtest/gtest.h>

#include "bank/base/level_file_name.h"
#include "bank/protocols/level_file_writer.h"
#include "bank/restore.h"
#include "explorer_test_support.h"

namespace bank::explorer {
namespace {

TEST_F(CrashExplorer, RestoreOfOneLevel) {
    exploreCrashesInEveryMode({"restore of level 500",
                               bank_.folder(),
                               restoreLevel500,
                               restoreLevel500,
                               {{"dane500.dat", {bank_.old, bank_.restored}, false, {}, {bank_.restored}}},
                               bank_.labels},
                              kModesAndWindowsCalls);
}

TEST_F(CrashExplorer, RestoreOfAllLevels) {
    ContentLabels labels;
    std::vector<LevelExpectation> levels;
    const FolderImage start = allLevelsFolder(labels, levels);
    const auto restoreAll = [] { RestoreAllLevels({}, kFolder); };
    exploreCrashesInEveryMode(
        {"restore of all levels", start, restoreAll, restoreAll, levels, labels},
        kModesAndWindowsCalls);
}

TEST_F(CrashExplorer, ImportOverALevel) {
    const std::vector<QuestionRecord> records = bank_.importedRecords;
    exploreCrashesInEveryMode(
        {"import over level 500",
         bank_.folder(),
         [records] { writeLevelRecords(pathInFolder(kFolder, "dane500.dat"), records); },
         restoreLevel500,
         {{"dane500.dat", {bank_.old, bank_.restored, bank_.imported}, false, {}, {bank_.imported}}},
         bank_.labels},
        kModesAndWindowsCalls);
}

TEST_F(CrashExplorer, ImportOfANewLevel) {
    const std::vector<QuestionRecord> records = bank_.importedRecords;
    exploreCrashesInEveryMode(
        {"import of a new level 500",
         bank_.folder(false),
         [records] { writeLevelRecords(pathInFolder(kFolder, "dane500.dat"), records); },
         restoreLevel500,
         {{"dane500.dat", {bank_.imported}, true, {}, {bank_.imported}}},
         bank_.labels},
        kModesAndWindowsCalls);
}

TEST_F(CrashExplorer, CleanUpAfterAReplaceStoppedBetweenItsMoves) {
    FolderImage start = bank_.folder(false);
    start[leftover(kEndedProcess, "b")] = bank_.old;
    start[leftover(kEndedProcess)] = bank_.imported;
    exploreCrashesInEveryMode(
        {"clean-up of a backup without its level file",
         start,
         cleanUpLevel500,
         restoreLevel500,
         {{"dane500.dat", {bank_.old, bank_.restored}, false, {{bank_.old, bank_.restored}}}},
         bank_.labels});
}

TEST_F(CrashExplorer, CleanUpOfATemporaryFileBesideTheLevel) {
    FolderImage start = bank_.folder();
    start[leftover(kEndedProcess)] =
        Bytes(bank_.imported.begin(), bank_.imported.begin() + QuestionRecord::kSize);
    exploreCrashesInEveryMode({"clean-up of a cut temporary file",
                               start,
                               cleanUpLevel500,
                               restoreLevel500,
                               {{"dane500.dat", {bank_.old, bank_.restored}, false, {}}},
                               bank_.labels});
}

// The Windows replace whose second move is refused, then also the move that puts the old file
// back, then every move: the layer mends it by putting the old file back, or the new one, or
// names the backup that holds the old questions.
TEST_F(CrashExplorer, WindowsReplaceWhoseSecondMoveFails) {
#ifdef _WIN32
    const ReplaceMode kWindowsReplaces[] = {ReplaceMode::kWindowsTwoMoves};
#else
    const ReplaceMode kWindowsReplaces[] = {ReplaceMode::kWindowsTwoMoves,
                                            ReplaceMode::kWindowsSystemCalls};
#endif
    for (const int refused : {1, 2, 3}) {
        CrashScenario scenario{
            "restore of level 500, " + std::to_string(refused) + " moves onto it refused",
            bank_.folder(),
            restoreLevel500,
            restoreLevel500,
            {{"dane500.dat", {bank_.old, bank_.restored}, false, {}}},
            bank_.labels,
            [refused](MemoryFileSystem& files) { files.failMovesOnto("dane500.dat", refused); }};
        for (const ReplaceMode mode : kWindowsReplaces) {
            const Exploration exploration = exploreCrashes(scenario, mode);
            expectNoViolation(scenario.title + " (" + modeName(mode) + ")", exploration);
            EXPECT_GT(exploration.crashStates, 0u);
        }
    }
}

TEST_F(CrashExplorer, CleanUpOfABackupBesideACompleteLevelFile) {
    // A Windows replace that stopped after its second move, before deleting the backup.
    FolderImage start = bank_.folder(false);
    start["dane500.dat"] = bank_.imported;
    start[leftover(kEndedProcess, "b")] = bank_.old;
    exploreCrashesInEveryMode(
        {"clean-up of a backup beside a complete level file",
         start,
         cleanUpLevel500,
         restoreLevel500,
         {{"dane500.dat", {bank_.imported}, false, {{bank_.old, bank_.restored}}}},
         bank_.labels});
}

TEST_F(CrashExplorer, CleanUpOfABackupBesideAnEmptyLevelFile) {
    FolderImage start = bank_.folder(false);
    start["dane500.dat"] = {};
    start[leftover(kEndedProcess, "b")] = bank_.old;
    exploreCrashesInEveryMode({"clean-up of a backup beside a 0-byte level file",
                               start,
                               cleanUpLevel500,
                               restoreLevel500,
                               {{"dane500.dat",
                                 {Bytes{}, bank_.old, bank_.restored},
                                 false,
                                 {{bank_.old, bank_.restored}}}},
                               bank_.labels});
}

TEST_F(CrashExplorer, CleanUpOfTwoBackupsWithoutTheLevelFile) {
    FolderImage start = bank_.folder(false);
    start[leftover(kEndedProcess, "b")] = bank_.old;
    start[leftover(kOtherEndedProcess, "b")] = bank_.older;
    exploreCrashesInEveryMode({"clean-up of two backups without their level file",
                               start,
                               cleanUpLevel500,
                               restoreLevel500,
                               {{"dane500.dat",
                                 {bank_.old, bank_.restored, bank_.older},
                                 false,
                                 {{bank_.old, bank_.restored}, {bank_.older}}}},
                               bank_.labels});
}

TEST_F(CrashExplorer, CleanUpOfEveryBackupNameTheReplaceMakes) {
    for (const std::string suffix : {"b1", "b15", "bb"}) {
        FolderImage start = bank_.folder(false);
        start[leftover(kEndedProcess, suffix)] = bank_.old;
        exploreCrashesInEveryMode(
            {"clean-up of a lone backup ..." + suffix,
             start,
             cleanUpLevel500,
             restoreLevel500,
             {{"dane500.dat", {bank_.old, bank_.restored}, false, {{bank_.old, bank_.restored}}}},
             bank_.labels});
    }
}

// The recovery from a crash crashes too, after each of its own steps, and the next one
// recovers from that.
TEST_F(CrashExplorer, ARecoveryStoppedDeadIsRecoveredByTheNext) {
    FolderImage loneBackup = bank_.folder(false);
    loneBackup[leftover(kEndedProcess, "b")] = bank_.old;
    FolderImage twoBackups = loneBackup;
    twoBackups[leftover(kOtherEndedProcess, "b")] = bank_.older;
    const std::vector<QuestionRecord> records = bank_.importedRecords;
    const std::vector<CrashScenario> scenarios{
        {"restore of level 500, its recovery stopped too",
         bank_.folder(),
         restoreLevel500,
         restoreLevel500,
         {{"dane500.dat", {bank_.old, bank_.restored}, false, {}}},
         bank_.labels},
        {"import of a new level 500, its recovery stopped too",
         bank_.folder(false),
         [records] { writeLevelRecords(pathInFolder(kFolder, "dane500.dat"), records); },
         restoreLevel500,
         {{"dane500.dat", {bank_.imported}, true, {}}},
         bank_.labels},
        {"clean-up of a lone backup, its recovery stopped too",
         loneBackup,
         cleanUpLevel500,
         restoreLevel500,
         {{"dane500.dat", {bank_.old, bank_.restored}, false, {{bank_.old, bank_.restored}}}},
         bank_.labels},
        {"clean-up of two backups, its recovery stopped too",
         twoBackups,
         cleanUpLevel500,
         restoreLevel500,
         {{"dane500.dat",
           {bank_.old, bank_.restored, bank_.older},
           false,
           {{bank_.old, bank_.restored}, {bank_.older}}}},
         bank_.labels},
    };
    for (CrashScenario scenario : scenarios) {
        scenario.crashTheRecovery = true;
        for (const ReplaceMode mode : kModes) {
            const Exploration exploration = exploreCrashes(scenario, mode);
            expectNoViolation(scenario.title + " (" + modeName(mode) + ")", exploration);
            EXPECT_GT(exploration.recoveryCrashStates, exploration.crashStates);
        }
    }
}

// Three processes: a put-back of a lone backup stopped dead after each of its steps, then a
// restore and another process's clean-up of what it left, interleaved.
TEST_F(CrashExplorerPairs, ARestoreAndACleanUpAfterAPutBackStoppedDead) {
    FolderImage start = bank_.folder(false);
    start[leftover(kEndedProcess, "b")] = bank_.old;
    const std::vector<LevelExpectation> levels{
        {"dane500.dat", {bank_.old, bank_.restored}, false, {{bank_.old, bank_.restored}}}};
    const CrashScenario crash{"put-back of a lone backup", start, cleanUpLevel500, {}, levels,
                              bank_.labels};
    const PairScenario pair{"a restore and a clean-up after it", start, restore(70003),
                            cleanUp(70004), [levels](const PairOutcome&) { return levels; },
                            bank_.labels};
    for (const ReplaceMode mode : kSystemCallModes) {
        const Exploration exploration = exploreCrashThenPair(crash, pair, mode);
        expectNoViolation("a put-back stopped dead, then a restore and a clean-up (" +
                              modeName(mode) + ")",
                          exploration);
        EXPECT_GT(exploration.interleavings, exploration.crashStates);
    }
}

TEST_F(CrashExplorerPairs, ImportAndTheCleanUpOfAnotherProcess) {
    FolderImage start = bank_.folder();
    start[leftover(kEndedProcess)] =
        Bytes(bank_.imported.begin(), bank_.imported.begin() + QuestionRecord::kSize);
    exploreInterleavingsInEveryMode(
        {"import and another process's clean-up of level 500", start, import(70001), cleanUp(70002),
         [&](const PairOutcome& outcome) {
             // A clean-up writes no questions: the import's are there once it succeeded.
             std::vector<Bytes> allowed{bank_.imported};
             if (outcome.first.code != 0) {
                 allowed.push_back(bank_.old);
             }
             return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
         },
         bank_.labels},
        kModesAndWindowsCalls);
}

TEST_F(CrashExplorerPairs, ImportAndTheCleanUpOfABackupWithoutTheLevelFile) {
    FolderImage start = bank_.folder(false);
    start[leftover(kEndedProcess, "b")] = bank_.old;
    exploreInterleavingsInEveryMode(
        {"import and another process's clean-up of a backup", start, import(70001), cleanUp(70002),
         [&](const PairOutcome& outcome) {
             std::vector<Bytes> allowed{bank_.imported};
             if (outcome.first.code != 0) {
                 allowed.insert(allowed.end(), {bank_.old, bank_.restored});
             }
             return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
         },
         bank_.labels});
}

TEST_F(CrashExplorerPairs, RestoreAndTheCleanUpOfABackupWithoutTheLevelFile) {
    FolderImage start = bank_.folder(false);
    start[leftover(kEndedProcess, "b")] = bank_.old;
    exploreInterleavingsInEveryMode({"restore and another process's clean-up of a backup", start,
                                     restore(70001), cleanUp(70002),
                                     [&](const PairOutcome&) {
                                         return std::vector<LevelExpectation>{
                                             {"dane500.dat",
                                              {bank_.old, bank_.restored},
                                              false,
                                              {{bank_.old, bank_.restored}}}};
                                     },
                                     bank_.labels},
                                    kModesAndWindowsCalls);
}

TEST_F(CrashExplorerPairs, ImportAndTheCleanUpOfTwoBackupsWithoutTheLevelFile) {
    FolderImage start = bank_.folder(false);
    start[leftover(kEndedProcess, "b")] = bank_.old;
    start[leftover(kOtherEndedProcess, "b")] = bank_.older;
    exploreInterleavingsInEveryMode(
        {"import and another process's clean-up of two backups", start, import(70001),
         cleanUp(70002),
         [&](const PairOutcome& outcome) {
             // The import completed a replace of the level: its questions are the level's.
             std::vector<Bytes> allowed{bank_.imported};
             if (outcome.first.code != 0) {
                 allowed.insert(allowed.end(), {bank_.old, bank_.restored, bank_.older});
             }
             return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
         },
         bank_.labels});
}

TEST_F(CrashExplorerPairs, RestoreAndImport) {
    const std::vector<Bytes> allowed{bank_.old, bank_.restored, bank_.imported};
    exploreInterleavingsInEveryMode(
        {"restore and import of level 500", bank_.folder(), restore(70001), import(70002),
         [&](const PairOutcome&) {
             return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
         },
         bank_.labels},
        kModesAndWindowsCalls);
}

TEST_F(CrashExplorerPairs, TwoRestores) {
    const std::vector<Bytes> allowed{bank_.old, bank_.restored};
    exploreInterleavingsInEveryMode(
        {"two restores of level 500", bank_.folder(), restore(70001), restore(70002),
         [&](const PairOutcome&) {
             return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
         },
         bank_.labels},
        kModesAndWindowsCalls);
}

// A Windows replace moves the old level file away before it moves the new one in: a restore
// that opens the level between the two moves waits for the second instead of being told
// "File not found": the writer holds the old file, now under the backup name, until the
// replace is done (the first restore lists the folder, the second runs up to and including
// its replace's first move, then the first opens the level file).
TEST_F(CrashExplorerPairs, ARestoreBetweenTheTwoMovesOfAWindowsReplaceWaitsForTheSecond) {
    MemoryFileSystem files(bank_.folder(), ReplaceMode::kWindowsTwoMoves);
    PairOutcome outcome;
    {
        const CallsScope scope(files);
        // Each restore first looks for a commit's journal (one step), then as before; the
        // writer notes what its temporary file is before the replace (three steps).
        outcome = runInterleaved(files, restore(70001), restore(70002), 2, 18);
    }
    const std::vector<std::string>& trace = files.trace();
    ASSERT_GE(trace.size(), 21u);
    EXPECT_EQ(trace[0], "heldByWriter qbank-commit.journal -> 2");
    EXPECT_EQ(trace[17], "replace: hold dane500.dat -> 0");  // the writer is seen throughout
    EXPECT_EQ(trace[19], "replace: move dane500.dat to its backup name -> 0");
    EXPECT_EQ(trace[20], "openExisting dane500.dat -> 2");
    EXPECT_EQ(outcome.first.code, 0) << outcome.first.message;
    EXPECT_EQ(outcome.second.code, 0) << outcome.second.message;
    FolderImage expected = bank_.folder();
    expected["dane500.dat"] = bank_.restored;
    EXPECT_EQ(files.image(), expected);  // no backup or temporary file left
}

}  // namespace
}  // namespace bank::explorer
