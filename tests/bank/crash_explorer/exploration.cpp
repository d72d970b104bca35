#include "exploration.h"

#include <algorithm>
#include <exception>
#include <random>
#include <set>

#include "bank/base/in_out_error.h"

namespace bank::explorer {
namespace {

// The crashed writer's process and the one that runs after it.
constexpr std::uint32_t kWriterProcess = 70001;
// Differs from the writer's number, so the recovery runs as another process than the one whose
// leftovers it finds.
constexpr std::uint32_t kRecoveryProcess = 70002;
// Differs from both numbers above: the second recovery meets leftovers of the writer and of the
// first recovery, and is neither of them.
constexpr std::uint32_t kSecondRecoveryProcess = 70004;

// Code 0 is success and drops the message; any other code is printed with it.
std::string outcomeText(const WriterOutcome& outcome) {
    return outcome.code == 0
               ? std::string("succeeded")
               : "failed with " + std::to_string(outcome.code) + " (" + outcome.message + ")";
}

}  // namespace

std::string modeName(ReplaceMode mode) {
    switch (mode) {
        case ReplaceMode::kPosixRename:
            return "POSIX rename";
        case ReplaceMode::kWindowsTwoMoves:
            return "Windows two moves";
        case ReplaceMode::kPosixSystemCalls:
            return "POSIX system calls";
        case ReplaceMode::kPosixWithoutNoReplace:
            return "POSIX system calls, no RENAME_NOREPLACE";
        case ReplaceMode::kPosixWithoutLocks:
            return "POSIX system calls, no locks";
        case ReplaceMode::kWindowsSystemCalls:
            return "Windows calls";
    }
    return "?";
}

namespace {

// Numbers the steps from 1, as crash points are numbered, so the last step printed for a crash at
// point n is n itself. With the steps open, write, move and a count of 2 the text is "1 open; 2
// write". A count beyond the end is cut to the steps there are.
std::string joined(const std::vector<std::string>& steps, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < steps.size(); ++i) {
        text += (text.empty() ? "" : "; ") + std::to_string(i + 1) + " " + steps[i];
    }
    return text;
}

// The names other than `level` that are one file with it.
std::vector<std::string> secondNames(const DiskImage& disk, const std::string& level) {
    std::vector<std::string> names;
    const auto file = disk.find(level);
    // A level that is missing from the disk has no second names, and its inode can't be read.
    if (file == disk.end()) {
        return names;
    }
    // Equal bytes are not enough: two names are one file only when they share the inode.
    for (const auto& [name, other] : disk) {
        if (name != level && other.inode == file->second.inode) {
            names.push_back(name);
        }
    }
    return names;
}

// Each kind of fault is planted only if the scenario sets it. A new file system starts without
// them, so this has to be repeated for each one, before anything runs on it.
void plant(MemoryFileSystem& files, const SystemCallFault& fault) {
    if (fault.posix) {
        files.plantFault(fault.posix);
    }
    if (fault.windows) {
        files.plantFault(fault.windows);
    }
}

// A writer run once to its end over `files`, and after each of its steps every state the disk
// may then hold. What the disk holds after step p does not depend on what comes after it, so
// this one run stands for the writer stopped dead after each step: the writer's code runs
// once per step instead of once per step for every crash point.
struct StoppedAtEachStep {
    WriterOutcome outcome;
    std::vector<std::string> steps;
    std::vector<std::vector<DiskImage>> states;  // after step 1, 2, ...
};

StoppedAtEachStep runStoppedAtEachStep(MemoryFileSystem& files, const Writer& writer) {
    StoppedAtEachStep run;
    std::exception_ptr failure;
    // Before each step, the disk after the one before (an error here must not reach the
    // writer, which might take it for its own).
    files.onStep([&] {
        if (files.steps() > run.states.size() && !failure) {
            try {
                run.states.push_back(files.crashDisks());
            } catch (...) {
                failure = std::current_exception();
            }
        }
    });
    {
        const CallsScope scope(files);
        run.outcome = runAlone(writer);
    }
    files.onStep({});
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (files.steps() > run.states.size()) {
        run.states.push_back(files.crashDisks());
    }
    run.steps = files.trace();
    return run;
}

// Which of an exploration's cases it walks. Natively and under Wine, every one. The
// sanitizers look for memory faults rather than for orders of steps, and make each step many
// times slower: there the cases that stand for the rest (for each point of the first writer,
// the second coming in for one step and for all of its steps; each crash point's first new
// state) and of the others a fixed share, drawn from a fixed seed so that every run walks the
// same ones.
class Share {
  public:
    bool walks([[maybe_unused]] bool standsForTheRest) {
#ifdef QB_EXPLORER_SHARE
        return standsForTheRest || draw_() % QB_EXPLORER_SHARE == 0;
#else
        return true;
#endif
    }

  private:
#ifdef QB_EXPLORER_SHARE
    std::minstd_rand draw_{20270105};
#endif
};

// What the bank's own checks judge of a crash scenario's folder: all but its `apart` folder,
// which its wholeBank judges alone.
FolderImage judged(const CrashScenario& scenario, const FolderImage& folder) {
    if (scenario.apart.empty()) {
        return folder;
    }
    FolderImage rest = folder;
    std::erase_if(rest, [&](const auto& entry) { return entry.first.starts_with(scenario.apart); });
    return rest;
}

std::vector<std::string> crashViolations(const CrashScenario& scenario, const FolderImage& end,
                                         const std::string& reports) {
    return violationsOf(judged(scenario, scenario.start), judged(scenario, end), scenario.levels,
                        reports, scenario.labels);
}

// The checks that hold once a recovery is over, of the disk it left.
std::vector<std::string> recoveredViolations(const CrashScenario& scenario,
                                             const MemoryFileSystem& after,
                                             const WriterOutcome& recovery) {
    const FolderImage end = after.image();
    std::vector<std::string> violations =
        crashViolations(scenario, end, recovery.message);
    if (scenario.wholeBank) {
        for (std::string& violation : scenario.wholeBank(end)) {
            violations.push_back(std::move(violation));
        }
    }
    for (const LevelExpectation& level : scenario.levels) {
        for (const std::string& name : secondNames(after.disk(), level.name)) {
            violations.push_back(name + " is left as a second name of " + level.name +
                                 ": a rewrite in place changes both");
        }
    }
    return violations;
}

// The recovery from `state` stopped dead after each of its steps, then a second recovery:
// the first violation, described with the first recovery's steps.
std::vector<std::string> crashTheRecovery(const CrashScenario& scenario, ReplaceMode mode,
                                          const DiskImage& state, Exploration& result) {
    MemoryFileSystem files(state, mode);
    plant(files, scenario.planted);
    const StoppedAtEachStep first =
        runStoppedAtEachStep(files, {kRecoveryProcess, scenario.recovery});
    std::set<DiskImage> tried;
    Share share;
    for (std::size_t point = 1; point <= first.steps.size(); ++point) {
        ++result.recoveryCrashPoints;
        bool firstOfPoint = true;
        for (const DiskImage& crashed : first.states[point - 1]) {
            if (!tried.insert(crashed).second) {
                continue;
            }
            if (!share.walks(firstOfPoint)) {
                ++result.statesLeftOut;
                continue;
            }
            firstOfPoint = false;
            ++result.recoveryCrashStates;
            MemoryFileSystem after(crashed, mode);
            plant(after, scenario.planted);
            WriterOutcome second;
            {
                const CallsScope scope(after);
                second = runAlone({kSecondRecoveryProcess, scenario.recovery});
            }
            std::vector<std::string> violations = recoveredViolations(scenario, after, second);
            if (!violations.empty()) {
                return {"the recovery crashed after its step " + std::to_string(point) + " (" +
                        first.steps[point - 1] + "), leaving: " +
                        describe(folderOf(crashed), scenario.labels) + "; the second recovery " +
                        outcomeText(second) + " and left: " +
                        describe(after.image(), scenario.labels) + "; " + violations.front() +
                        "\n  the first recovery's steps: " + joined(first.steps, point)};
            }
        }
    }
    return {};
}

}  // namespace

Exploration exploreCrashes(const CrashScenario& scenario, ReplaceMode mode) {
    Exploration result;
    StoppedAtEachStep run;
    {
        MemoryFileSystem recorded(scenario.start, mode);
        if (scenario.faults) {
            scenario.faults(recorded);
        }
        plant(recorded, scenario.planted);
        run = runStoppedAtEachStep(recorded, {kWriterProcess, scenario.operation});
        const WriterOutcome& writer = run.outcome;
        const std::vector<std::string>& steps = run.steps;
        // Without a crash, what the writer left holds as its report says before any recovery
        // (a failure leaves the level's questions under its name, or names where they are).
        const std::vector<std::string> violations =
            crashViolations(scenario, recorded.image(), writer.message);
        if (!violations.empty()) {
            result.violations.push_back(
                scenario.title + " (" + modeName(mode) + "): the writer ran to its end and " +
                outcomeText(writer) + "; left: " + describe(recorded.image(), scenario.labels) +
                "; " + violations.front() + "\n  the writer's steps: " +
                joined(steps, steps.size()));
            return result;
        }
    }
    const std::vector<std::string>& steps = run.steps;
    std::set<DiskImage> tried;
    Share share;
    for (std::size_t point = 1; point <= steps.size(); ++point) {
        ++result.crashPoints;
        // The writer reported success before the crash: what it wrote must survive it.
        const bool reportedDone = point == steps.size() && run.outcome.code == 0;
        bool firstOfPoint = true;
        for (const DiskImage& state : run.states[point - 1]) {
            const bool fresh = tried.insert(state).second;
            if (!fresh && !reportedDone) {
                continue;
            }
            if (!share.walks(firstOfPoint || reportedDone)) {
                ++result.statesLeftOut;
                continue;
            }
            firstOfPoint = false;
            result.crashStates += fresh ? 1 : 0;
            MemoryFileSystem after(state, mode);
            plant(after, scenario.planted);
            WriterOutcome recovery;
            {
                const CallsScope scope(after);
                recovery = runAlone({kRecoveryProcess, scenario.recovery});
            }
            const FolderImage end = after.image();
            std::vector<std::string> violations =
                crashViolations(scenario, end, recovery.message);
            if (scenario.wholeBank) {
                for (std::string& violation : scenario.wholeBank(end)) {
                    violations.push_back(std::move(violation));
                }
            }
            for (const LevelExpectation& level : scenario.levels) {
                const auto file = state.find(level.name);
                if (reportedDone && !level.whenDone.empty() &&
                    (file == state.end() ||
                     std::find(level.whenDone.begin(), level.whenDone.end(), file->second.bytes) ==
                         level.whenDone.end())) {
                    violations.push_back("the writer reported success, and a crash after the "
                                         "report lost what it wrote to " + level.name);
                }
                for (const std::string& name : secondNames(after.disk(), level.name)) {
                    violations.push_back(name + " is left as a second name of " + level.name +
                                         ": a rewrite in place changes both");
                }
            }
            if (violations.empty() && scenario.crashTheRecovery) {
                violations = crashTheRecovery(scenario, mode, state, result);
            }
            if (!violations.empty()) {
                result.violations.push_back(
                    scenario.title + " (" + modeName(mode) + "): crash after step " +
                    std::to_string(point) + " of " + std::to_string(steps.size()) + " (" +
                    steps[point - 1] + "); disk held: " + describe(folderOf(state), scenario.labels) +
                    "; the recovery " + outcomeText(recovery) +
                    " and left: " + describe(end, scenario.labels) + "; " + violations.front() +
                    "\n  the writer's steps: " + joined(steps, point) +
                    "\n  the recovery's steps: " + joined(after.trace(), after.trace().size()));
                return result;
            }
        }
    }
    return result;
}

Exploration exploreInterleavings(const PairScenario& scenario, ReplaceMode mode) {
    // Turns names and bytes into a disk with inodes, the form in which a crashed state is passed
    // on directly.
    return exploreInterleavingsFrom(scenario, diskOf(scenario.start), mode);
}

Exploration exploreInterleavingsFrom(const PairScenario& scenario, const DiskImage& start,
                                     ReplaceMode mode) {
    const auto stepsAlone = [&](const Writer& writer) {
        MemoryFileSystem files(start, mode);
        plant(files, scenario.planted);
        const CallsScope scope(files);
        runAlone(writer);
        return files.steps();
    };
    const std::size_t firstSteps = stepsAlone(scenario.first);
    const std::size_t secondSteps = stepsAlone(scenario.second);
    Exploration result;
    Share share;
    // The first writer's first i steps, then the second's first j, then the rest of each;
    // i = firstSteps is the two one after the other.
    for (std::size_t i = 0; i <= firstSteps; ++i) {
        for (std::size_t j = 1; j <= (i == firstSteps ? 1 : secondSteps); ++j) {
            if (!share.walks(j == 1 || j == secondSteps)) {
                ++result.interleavingsLeftOut;
                continue;
            }
            MemoryFileSystem files(start, mode);
            plant(files, scenario.planted);
            PairOutcome outcome;
            {
                const CallsScope scope(files);
                outcome = runInterleaved(files, scenario.first, scenario.second, i, j);
            }
            ++result.interleavings;
            const FolderImage end = files.image();
            std::vector<std::string> violations = violationsOf(
                scenario.start, end, scenario.levels(outcome),
                outcome.first.message + "\n" + outcome.second.message, scenario.labels);
            if (scenario.wholeBank) {
                for (std::string& violation : scenario.wholeBank(end)) {
                    violations.push_back(std::move(violation));
                }
            }
            for (const LevelExpectation& level : scenario.levels(outcome)) {
                const bool there = scenario.start.contains(level.name) && end.contains(level.name);
                if (there && (outcome.first.code == io_code::kFileNotFound ||
                              outcome.second.code == io_code::kFileNotFound)) {
                    violations.push_back("a process was told \"File not found\" of " + level.name +
                                         ", which was there all along");
                }
            }
            for (const std::string& touch : files.liveWriterTouches()) {
                violations.push_back(touch);
            }
            // No game holds a level's file here: a rewrite in place was forced by the other
            // process, and whoever reads the file meanwhile may read half of each set.
            for (const std::string& rewrite : files.inPlaceRewrites()) {
                violations.push_back(rewrite + ", forced by the other process (no game holds "
                                               "the file)");
            }
            if (!violations.empty()) {
                result.violations.push_back(
                    scenario.title + " (" + modeName(mode) + "): first writer " +
                    std::to_string(i) + " steps, second " + std::to_string(j) +
                    ", then the rest of each; first " + outcomeText(outcome.first) + ", second " +
                    outcomeText(outcome.second) + "; left: " + describe(end, scenario.labels) +
                    "; " + violations.front() + "\n  the steps in order: " +
                    joined(files.trace(), files.trace().size()));
                return result;
            }
        }
    }
    return result;
}

Exploration exploreCrashThenPair(const CrashScenario& crash, const PairScenario& pair,
                                 ReplaceMode mode) {
    MemoryFileSystem recorded(crash.start, mode);
    const StoppedAtEachStep run = runStoppedAtEachStep(recorded, {kWriterProcess, crash.operation});
    const std::vector<std::string>& steps = run.steps;
    Exploration result;
    std::set<DiskImage> tried;
    for (std::size_t point = 1; point <= steps.size(); ++point) {
        ++result.crashPoints;
        for (const DiskImage& state : run.states[point - 1]) {
            if (!tried.insert(state).second) {
                continue;
            }
            ++result.crashStates;
            const Exploration pairs = exploreInterleavingsFrom(pair, state, mode);
            result.interleavings += pairs.interleavings;
            result.interleavingsLeftOut += pairs.interleavingsLeftOut;
            if (!pairs.violations.empty()) {
                result.violations.push_back("the writer crashed after step " +
                                            std::to_string(point) + " (" + steps[point - 1] +
                                            "), leaving: " +
                                            describe(folderOf(state), pair.labels) + "; " +
                                            pairs.violations.front());
                return result;
            }
        }
    }
    return result;
}

std::string summary(const std::string& title, const Exploration& exploration) {
    std::string line = title + ": ";
    if (exploration.interleavings == 0) {
        line += std::to_string(exploration.crashPoints) + " crash points, " +
                std::to_string(exploration.crashStates) + " crash states";
        if (exploration.recoveryCrashPoints > 0) {
            line += ", " + std::to_string(exploration.recoveryCrashPoints) +
                    " crash points of the recovery, " +
                    std::to_string(exploration.recoveryCrashStates) + " states after them";
        }
        if (exploration.statesLeftOut > 0) {
            line += " (" + std::to_string(exploration.statesLeftOut) +
                    " more states left to the build without sanitizers)";
        }
    } else {
        if (exploration.crashPoints > 0) {
            line += std::to_string(exploration.crashPoints) + " crash points, " +
                    std::to_string(exploration.crashStates) + " crash states, ";
        }
        line += std::to_string(exploration.interleavings) + " interleavings";
        if (exploration.interleavingsLeftOut > 0) {
            line += " (" + std::to_string(exploration.interleavingsLeftOut) +
                    " more left to the build without sanitizers)";
        }
    }
    return line + ", " + std::to_string(exploration.violations.size()) + " violations";
}

}  // namespace bank::explorer
