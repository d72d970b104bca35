// Every writing operation of the bank stopped dead after each of its steps, in every state
// the disk may then hold, and recovered by the next restore; and pairs of processes
// interleaved at every pair of points. Each test prints what it explored.
#include <gtest/gtest.h>

#include <iostream>

#include "bank/leftover_files.h"
#include "bank/level_file_name.h"
#include "bank/level_file_writer.h"
#include "bank/restore.h"
#include "bank_fixture.h"
#include "exploration.h"

namespace bank::explorer {
namespace {

constexpr ReplaceMode kModes[] = {ReplaceMode::kPosixRename, ReplaceMode::kWindowsTwoMoves};
// A process that ended before the explored ones started.
constexpr std::uint32_t kEndedProcess = 70005;
constexpr std::uint32_t kOtherEndedProcess = 70006;
// Enough to see each kind of violation; one fault can break thousands of crash states.
constexpr std::size_t kViolationsShown = 10;

void restoreLevel500() {
    RestoreLevel("500", kFolder);
}

void cleanUpLevel500() {
    recoverEndedRewrites(pathInFolder(kFolder, "dane500.dat"));
}

std::string leftover(std::uint32_t processId, const std::string& suffix = "") {
    return "dane500.dat.~qr" + std::to_string(processId) + suffix;
}

// Prints the counts and every violation; the test fails on any.
void expectNoViolation(const std::string& title, const Exploration& exploration) {
    std::cout << summary(title, exploration) << '\n';
    if (exploration.violations.empty()) {
        return;
    }
    std::string shown;
    for (std::size_t i = 0; i < exploration.violations.size() && i < kViolationsShown; ++i) {
        shown += "\n- " + exploration.violations[i];
    }
    ADD_FAILURE() << exploration.violations.size() << " violations, the first of them:" << shown;
}

void exploreCrashesInEveryMode(const CrashScenario& scenario) {
    for (const ReplaceMode mode : kModes) {
        expectNoViolation(scenario.title + " (" + modeName(mode) + ")",
                          exploreCrashes(scenario, mode));
    }
}

void exploreInterleavingsInEveryMode(const PairScenario& scenario) {
    for (const ReplaceMode mode : kModes) {
        expectNoViolation(scenario.title + " (" + modeName(mode) + ")",
                          exploreInterleavings(scenario, mode));
    }
}

class CrashExplorer : public ::testing::Test {
  protected:
    BankFixture bank_;
};

TEST_F(CrashExplorer, RestoreOfOneLevel) {
    exploreCrashesInEveryMode({"restore of level 500", bank_.folder(), restoreLevel500,
                               restoreLevel500,
                               {{"dane500.dat", {bank_.old, bank_.restored}, false, {}}},
                               bank_.labels});
}

TEST_F(CrashExplorer, RestoreOfAllLevels) {
    ContentLabels labels;
    std::vector<LevelExpectation> levels;
    const FolderImage start = allLevelsFolder(labels, levels);
    const auto restoreAll = [] { RestoreAllLevels({}, kFolder); };
    exploreCrashesInEveryMode({"restore of all levels", start, restoreAll, restoreAll, levels,
                               labels});
}

TEST_F(CrashExplorer, ImportOverALevel) {
    const std::vector<QuestionRecord> records = bank_.importedRecords;
    exploreCrashesInEveryMode(
        {"import over level 500", bank_.folder(),
         [records] { writeLevelRecords("dane500.dat", records, kFolder); }, restoreLevel500,
         {{"dane500.dat", {bank_.old, bank_.restored, bank_.imported}, false, {}}},
         bank_.labels});
}

TEST_F(CrashExplorer, ImportOfANewLevel) {
    const std::vector<QuestionRecord> records = bank_.importedRecords;
    exploreCrashesInEveryMode({"import of a new level 500", bank_.folder(false),
                               [records] { writeLevelRecords("dane500.dat", records, kFolder); },
                               restoreLevel500,
                               {{"dane500.dat", {bank_.imported}, true, {}}},
                               bank_.labels});
}

TEST_F(CrashExplorer, CleanUpAfterAReplaceStoppedBetweenItsMoves) {
    FolderImage start = bank_.folder(false);
    start[leftover(kEndedProcess, "b")] = bank_.old;
    start[leftover(kEndedProcess)] = bank_.imported;
    exploreCrashesInEveryMode(
        {"clean-up of a backup without its level file", start, cleanUpLevel500,
         restoreLevel500,
         {{"dane500.dat", {bank_.old, bank_.restored}, false, {{bank_.old, bank_.restored}}}},
         bank_.labels});
}

TEST_F(CrashExplorer, CleanUpOfATemporaryFileBesideTheLevel) {
    FolderImage start = bank_.folder();
    start[leftover(kEndedProcess)] =
        Bytes(bank_.imported.begin(), bank_.imported.begin() + QuestionRecord::kSize);
    exploreCrashesInEveryMode({"clean-up of a cut temporary file", start, cleanUpLevel500,
                               restoreLevel500,
                               {{"dane500.dat", {bank_.old, bank_.restored}, false, {}}},
                               bank_.labels});
}

class CrashExplorerPairs : public CrashExplorer {
  protected:
    Writer restore(std::uint32_t processId) const { return {processId, restoreLevel500}; }
    Writer import(std::uint32_t processId) const {
        const std::vector<QuestionRecord> records = bank_.importedRecords;
        return {processId, [records] { writeLevelRecords("dane500.dat", records, kFolder); }};
    }
    Writer cleanUp(std::uint32_t processId) const { return {processId, cleanUpLevel500}; }
};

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

}  // namespace
}  // namespace bank::explorer
