#include "exploration.h"

#include <set>

#include "bank/in_out_error.h"

namespace bank::explorer {
namespace {

// The crashed writer's process and the one that runs after it.
constexpr std::uint32_t kWriterProcess = 70001;
constexpr std::uint32_t kRecoveryProcess = 70002;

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
    }
    return "?";
}

Exploration exploreCrashes(const CrashScenario& scenario, ReplaceMode mode) {
    Exploration result;
    std::vector<std::string> steps;
    {
        MemoryFileSystem recorded(scenario.start, mode);
        if (scenario.faults) {
            scenario.faults(recorded);
        }
        const CallsScope scope(recorded);
        runAlone({kWriterProcess, scenario.operation});
        steps = recorded.trace();
    }
    std::set<DiskImage> tried;
    for (std::size_t point = 1; point <= steps.size(); ++point) {
        std::vector<DiskImage> states;
        {
            MemoryFileSystem files(scenario.start, mode);
            if (scenario.faults) {
                scenario.faults(files);
            }
            files.crashAfter(point);
            const CallsScope scope(files);
            runAlone({kWriterProcess, scenario.operation});
            states = files.crashDisks();
        }
        ++result.crashPoints;
        for (const DiskImage& state : states) {
            if (!tried.insert(state).second) {
                continue;
            }
            ++result.crashStates;
            MemoryFileSystem after(state, mode);
            WriterOutcome recovery;
            {
                const CallsScope scope(after);
                recovery = runAlone({kRecoveryProcess, scenario.recovery});
            }
            const FolderImage end = after.image();
            std::vector<std::string> violations = violationsOf(
                scenario.start, end, scenario.levels, recovery.message, scenario.labels);
            if (scenario.wholeBank) {
                for (std::string& violation : scenario.wholeBank(end)) {
                    violations.push_back(std::move(violation));
                }
            }
            for (const std::string& violation : violations) {
                result.violations.push_back(
                    scenario.title + " (" + modeName(mode) + "): crash after step " +
                    std::to_string(point) + " of " + std::to_string(steps.size()) + " (" +
                    steps[point - 1] + "); disk held: " + describe(folderOf(state), scenario.labels) +
                    "; the recovery " + outcomeText(recovery) +
                    " and left: " + describe(end, scenario.labels) + "; " + violation);
            }
        }
    }
    return result;
}

Exploration exploreInterleavings(const PairScenario& scenario, ReplaceMode mode) {
    const auto stepsAlone = [&](const Writer& writer) {
        MemoryFileSystem files(scenario.start, mode);
        const CallsScope scope(files);
        runAlone(writer);
        return files.steps();
    };
    const std::size_t firstSteps = stepsAlone(scenario.first);
    const std::size_t secondSteps = stepsAlone(scenario.second);
    Exploration result;
    // The first writer's first i steps, then the second's first j, then the rest of each;
    // i = firstSteps is the two one after the other.
    for (std::size_t i = 0; i <= firstSteps; ++i) {
        for (std::size_t j = 1; j <= (i == firstSteps ? 1 : secondSteps); ++j) {
            MemoryFileSystem files(scenario.start, mode);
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
            for (const std::string& violation : violations) {
                result.violations.push_back(
                    scenario.title + " (" + modeName(mode) + "): first writer " +
                    std::to_string(i) + " steps, second " + std::to_string(j) +
                    ", then the rest of each; first " + outcomeText(outcome.first) + ", second " +
                    outcomeText(outcome.second) + "; left: " + describe(end, scenario.labels) +
                    "; " + violation);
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
    } else {
        line += std::to_string(exploration.interleavings) + " interleavings";
    }
    return line + ", " + std::to_string(exploration.violations.size()) + " violations";
}

}  // namespace bank::explorer
