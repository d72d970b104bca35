#pragma once
// What the explorer's tests share: the operations on level 500, the names of leftovers of
// processes that ended, and the checks that print the counts and fail on any violation.

#include <gtest/gtest.h>

#include <iostream>
#include <span>

#include "bank/protocols/bank_recovery.h"
#include "bank/protocols/leftover_files.h"
#include "bank/base/level_file_name.h"
#include "bank/protocols/level_file_writer.h"
#include "bank/restore.h"
#include "bank_fixture.h"
#include "exploration.h"

namespace bank::explorer {

// The real POSIX and Windows logic over the system calls is portable, but walked natively
// only: under Wine the smoke run keeps to the table's two models. The sanitizers look for
// memory faults, not for orders of steps, and make each step many times slower: there each
// platform's path is walked once (the POSIX one on the system calls without
// RENAME_NOREPLACE, whose fallback holds the most code); the optimised native build walks
// every model.
#ifdef _WIN32
inline constexpr ReplaceMode kModes[] = {ReplaceMode::kPosixRename, ReplaceMode::kWindowsTwoMoves};
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr ReplaceMode kModes[] = {ReplaceMode::kWindowsTwoMoves,
                                         ReplaceMode::kPosixWithoutNoReplace};
#else
inline constexpr ReplaceMode kModes[] = {ReplaceMode::kPosixRename, ReplaceMode::kWindowsTwoMoves,
                                         ReplaceMode::kPosixSystemCalls,
                                         ReplaceMode::kPosixWithoutNoReplace};
#endif
// The same and the real Windows logic over the Win32 calls, for the explorations that stand
// for the rest, as each takes seconds in that mode; natively also the POSIX logic on a file
// system where locks can be neither taken nor asked about.
#ifdef _WIN32
inline constexpr ReplaceMode kModesAndWindowsCalls[] = {ReplaceMode::kPosixRename,
                                                        ReplaceMode::kWindowsTwoMoves};
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr ReplaceMode kModesAndWindowsCalls[] = {ReplaceMode::kWindowsSystemCalls,
                                                        ReplaceMode::kPosixWithoutNoReplace};
#else
inline constexpr ReplaceMode kModesAndWindowsCalls[] = {
    ReplaceMode::kPosixRename,        ReplaceMode::kWindowsTwoMoves,
    ReplaceMode::kPosixSystemCalls,   ReplaceMode::kPosixWithoutNoReplace,
    ReplaceMode::kWindowsSystemCalls, ReplaceMode::kPosixWithoutLocks};
#endif
// The real logic of each platform over its system calls (natively only).
#ifdef __SANITIZE_ADDRESS__
inline constexpr ReplaceMode kSystemCallModes[] = {ReplaceMode::kPosixWithoutNoReplace,
                                                   ReplaceMode::kWindowsSystemCalls};
#else
inline constexpr ReplaceMode kSystemCallModes[] = {ReplaceMode::kPosixSystemCalls,
                                                   ReplaceMode::kPosixWithoutNoReplace,
                                                   ReplaceMode::kWindowsSystemCalls};
#endif
// A process that ended before the explored ones started.
inline constexpr std::uint32_t kEndedProcess = 70005;
inline constexpr std::uint32_t kOtherEndedProcess = 70006;
// Enough to see each kind of violation; one fault can break thousands of crash states.
inline constexpr std::size_t kViolationsShown = 10;

inline void restoreLevel500() {
    RestoreLevel("500", kFolder);
}

inline void cleanUpLevel500() {
    recoverLevelFile(pathInFolder(kFolder, "dane500.dat"));
}

inline std::string leftover(std::uint32_t processId, const std::string& suffix = "") {
    return "dane500.dat.~qr" + std::to_string(processId) + suffix;
}

// Prints the counts and every violation; the test fails on any.
inline void expectNoViolation(const std::string& title, const Exploration& exploration) {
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

inline void exploreCrashesInEveryMode(const CrashScenario& scenario,
                                      std::span<const ReplaceMode> modes = kModes) {
    for (const ReplaceMode mode : modes) {
        expectNoViolation(scenario.title + " (" + modeName(mode) + ")",
                          exploreCrashes(scenario, mode));
    }
}

inline void expectNoViolationIn(ReplaceMode mode, const PairScenario& scenario) {
    expectNoViolation(scenario.title + " (" + modeName(mode) + ")",
                      exploreInterleavings(scenario, mode));
}

inline void exploreInterleavingsInEveryMode(const PairScenario& scenario,
                                            std::span<const ReplaceMode> modes = kModes) {
    for (const ReplaceMode mode : modes) {
        expectNoViolation(scenario.title + " (" + modeName(mode) + ")",
                          exploreInterleavings(scenario, mode));
    }
}

class CrashExplorer : public ::testing::Test {
  protected:
    BankFixture bank_;
};

class CrashExplorerPairs : public CrashExplorer {
  protected:
    Writer restore(std::uint32_t processId) const { return {processId, restoreLevel500}; }
    Writer import(std::uint32_t processId) const {
        const std::vector<QuestionRecord> records = bank_.importedRecords;
        return {processId,
                [records] { writeLevelRecords(pathInFolder(kFolder, "dane500.dat"), records); }};
    }
    Writer cleanUp(std::uint32_t processId) const { return {processId, cleanUpLevel500}; }
};

}  // namespace bank::explorer
