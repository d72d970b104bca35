// Explorations of leftovers that a restore must keep: backups beside a level file, several
// backups, every backup name the replace makes, and a clean-up racing a writer.
#include <gtest/gtest.h>

#include "explorer_test_support.h"

namespace bank::explorer {
namespace {

TEST_F(CrashExplorer, CleanUpOfABackupBesideACompleteLevelFile) {
    // A Windows replace that stopped after its second move, before deleting the backup.
    FolderImage start = bank_.folder(false);
    start["dane500.dat"] = bank_.imported;
    start[leftover(kEndedProcess, "b")] = bank_.old;
    exploreCrashesInEveryMode(
        {"clean-up of a backup beside a complete level file", start, cleanUpLevel500,
         restoreLevel500,
         {{"dane500.dat", {bank_.imported}, false, {{bank_.old, bank_.restored}}}},
         bank_.labels});
}

TEST_F(CrashExplorer, CleanUpOfABackupBesideAnEmptyLevelFile) {
    FolderImage start = bank_.folder(false);
    start["dane500.dat"] = {};
    start[leftover(kEndedProcess, "b")] = bank_.old;
    exploreCrashesInEveryMode(
        {"clean-up of a backup beside a 0-byte level file", start, cleanUpLevel500,
         restoreLevel500,
         {{"dane500.dat", {Bytes{}, bank_.old, bank_.restored}, false,
           {{bank_.old, bank_.restored}}}},
         bank_.labels});
}

TEST_F(CrashExplorer, CleanUpOfTwoBackupsWithoutTheLevelFile) {
    FolderImage start = bank_.folder(false);
    start[leftover(kEndedProcess, "b")] = bank_.old;
    start[leftover(kOtherEndedProcess, "b")] = bank_.older;
    exploreCrashesInEveryMode(
        {"clean-up of two backups without their level file", start, cleanUpLevel500,
         restoreLevel500,
         {{"dane500.dat", {bank_.old, bank_.restored, bank_.older}, false,
           {{bank_.old, bank_.restored}, {bank_.older}}}},
         bank_.labels});
}

TEST_F(CrashExplorer, CleanUpOfEveryBackupNameTheReplaceMakes) {
    for (const std::string suffix : {"b1", "b15", "bb"}) {
        FolderImage start = bank_.folder(false);
        start[leftover(kEndedProcess, suffix)] = bank_.old;
        exploreCrashesInEveryMode(
            {"clean-up of a lone backup ..." + suffix, start, cleanUpLevel500, restoreLevel500,
             {{"dane500.dat", {bank_.old, bank_.restored}, false, {{bank_.old, bank_.restored}}}},
             bank_.labels});
    }
}

TEST_F(CrashExplorerPairs, RestoreAndImport) {
    const std::vector<Bytes> allowed{bank_.old, bank_.restored, bank_.imported};
    exploreInterleavingsInEveryMode(
        {"restore and import of level 500", bank_.folder(), restore(70001), import(70002),
         [&](const PairOutcome&) {
             return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
         },
         bank_.labels});
}

TEST_F(CrashExplorerPairs, TwoRestores) {
    const std::vector<Bytes> allowed{bank_.old, bank_.restored};
    exploreInterleavingsInEveryMode(
        {"two restores of level 500", bank_.folder(), restore(70001), restore(70002),
         [&](const PairOutcome&) {
             return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
         },
         bank_.labels});
}

TEST_F(CrashExplorerPairs, ImportAndTheCleanUpOfAnotherProcess) {
    FolderImage start = bank_.folder();
    start[leftover(kEndedProcess)] =
        Bytes(bank_.imported.begin(), bank_.imported.begin() + QuestionRecord::kSize);
    exploreInterleavingsInEveryMode(
        {"import and another process's clean-up of level 500", start, import(70001),
         cleanUp(70002),
         [&](const PairOutcome& outcome) {
             // A clean-up writes no questions: the import's are there once it succeeded.
             std::vector<Bytes> allowed{bank_.imported};
             if (outcome.first.code != 0) {
                 allowed.push_back(bank_.old);
             }
             return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
         },
         bank_.labels});
}

TEST_F(CrashExplorerPairs, ImportAndTheCleanUpOfABackupWithoutTheLevelFile) {
    FolderImage start = bank_.folder(false);
    start[leftover(kEndedProcess, "b")] = bank_.old;
    exploreInterleavingsInEveryMode(
        {"import and another process's clean-up of a backup", start, import(70001),
         cleanUp(70002),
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
    exploreInterleavingsInEveryMode(
        {"restore and another process's clean-up of a backup", start, restore(70001),
         cleanUp(70002),
         [&](const PairOutcome&) {
             return std::vector<LevelExpectation>{{"dane500.dat",
                                                   {bank_.old, bank_.restored},
                                                   false,
                                                   {{bank_.old, bank_.restored}}}};
         },
         bank_.labels});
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

}  // namespace
}  // namespace bank::explorer
