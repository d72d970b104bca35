// What the explorer still finds, kept out of the build until it is mended: a restore that
// starts while another process's Windows replace is between its two moves finds no level
// file and fails with "File not found" (the replace's window, in the two-move model).
#include <gtest/gtest.h>

#include "explorer_test_support.h"

namespace bank::explorer {
namespace {

// The smallest case: the first restore lists the folder, the second restore runs up to and
// including the replace's first move, then the first opens the level file.
TEST_F(CrashExplorerPairs, ARestoreInTheWindowsReplacesWindowIsNotToldFileNotFound) {
    MemoryFileSystem files(bank_.folder(), ReplaceMode::kWindowsTwoMoves);
    const CallsScope scope(files);
    const PairOutcome outcome = runInterleaved(files, restore(70001), restore(70002), 1, 13);
    EXPECT_EQ(outcome.first.code, 0) << outcome.first.message;
    EXPECT_EQ(outcome.second.code, 0) << outcome.second.message;
    EXPECT_EQ(files.image().at("dane500.dat"), bank_.restored);
}

TEST_F(CrashExplorerPairs, RestoreAndImportInTheWindowsReplacesWindow) {
    const std::vector<Bytes> allowed{bank_.old, bank_.restored, bank_.imported};
    expectNoViolationIn(
        ReplaceMode::kWindowsTwoMoves,
        {"restore and import of level 500", bank_.folder(), restore(70001), import(70002),
         [&](const PairOutcome&) {
             return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
         },
         bank_.labels});
}

TEST_F(CrashExplorerPairs, TwoRestoresInTheWindowsReplacesWindow) {
    const std::vector<Bytes> allowed{bank_.old, bank_.restored};
    expectNoViolationIn(
        ReplaceMode::kWindowsTwoMoves,
        {"two restores of level 500", bank_.folder(), restore(70001), restore(70002),
         [&](const PairOutcome&) {
             return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
         },
         bank_.labels});
}

}  // namespace
}  // namespace bank::explorer
