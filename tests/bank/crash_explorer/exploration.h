#pragma once
// The two explorations: a writer stopped dead after each of its steps, in every state the
// disk may then hold, followed by the recovery; and two processes interleaved at every pair
// of points of their steps. Each counts what it tried and stops at the first violation,
// which it describes with the steps that led to it.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "bank_invariant.h"
#include "memory_file_system.h"
#include "writer_schedule.h"

namespace bank::explorer {

struct Exploration {
    std::size_t crashPoints = 0;    // steps after which a writer was stopped
    std::size_t crashStates = 0;    // distinct states of the disk the recovery started from
    std::size_t interleavings = 0;  // orders of two writers' steps
    // Orders, and states after a crash, not walked in this build (under the sanitizers,
    // see Share in exploration.cpp).
    std::size_t interleavingsLeftOut = 0;
    std::size_t statesLeftOut = 0;
    // With CrashScenario::crashTheRecovery: steps after which a recovery was stopped, and the
    // distinct states of the disk the second recovery started from.
    std::size_t recoveryCrashPoints = 0;
    std::size_t recoveryCrashStates = 0;
    std::vector<std::string> violations;
};

// A fault planted into the system calls of every process of an exploration: into the POSIX
// ones or the Win32 ones, whichever the mode runs.
struct SystemCallFault {
    std::function<void(posix::PosixCalls&)> posix = {};
    std::function<void(windows::WindowsCalls&)> windows = {};
};

struct CrashScenario {
    std::string title;
    FolderImage start;
    std::function<void()> operation;
    // What the next run does first (the next restore).
    std::function<void()> recovery;
    std::vector<LevelExpectation> levels;
    ContentLabels labels;
    // Set up faults of the writer's file system (not of the recovery's).
    std::function<void(MemoryFileSystem&)> faults = {};
    // What must hold of the levels together (several levels written as one), beyond each
    // level's expectation: the violations of the folder after the recovery.
    std::function<std::vector<std::string>(const FolderImage& end)> wholeBank = {};
    // A folder inside the bank's ("old/") whose files wholeBank alone judges: the level
    // checks look past it.
    std::string apart = {};
    // A fault planted into the system calls of every process (the writer's and the
    // recovery's), for the real POSIX or Windows logic.
    SystemCallFault planted = {};
    // The recovery is stopped dead after each of its own steps too, in every state the disk
    // may then hold, and followed by a second recovery.
    bool crashTheRecovery = false;
};

struct PairScenario {
    std::string title;
    FolderImage start;
    Writer first;
    Writer second;
    // What the folder must hold, given how the two ended.
    std::function<std::vector<LevelExpectation>(const PairOutcome&)> levels;
    ContentLabels labels;
    // As CrashScenario::wholeBank, of the folder once both have ended.
    std::function<std::vector<std::string>(const FolderImage& end)> wholeBank = {};
    SystemCallFault planted = {};
};

Exploration exploreCrashes(const CrashScenario& scenario, ReplaceMode mode);
Exploration exploreInterleavings(const PairScenario& scenario, ReplaceMode mode);
// The same from a disk that a crash left (times and hard links kept).
Exploration exploreInterleavingsFrom(const PairScenario& scenario, const DiskImage& start,
                                     ReplaceMode mode);
// Three processes: the writer of `crash` stopped dead after each of its steps, then, from
// every state the disk may hold, the two writers of `pair` interleaved (its start is
// `crash.start`, which says which files are the user's).
Exploration exploreCrashThenPair(const CrashScenario& crash, const PairScenario& pair,
                                 ReplaceMode mode);

// "POSIX rename" or "Windows two moves".
std::string modeName(ReplaceMode mode);

// One line of counts.
std::string summary(const std::string& title, const Exploration& exploration);

}  // namespace bank::explorer
