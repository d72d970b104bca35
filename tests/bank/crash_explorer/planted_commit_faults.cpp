#include "planted_commit_faults.h"

#include <map>
#include <memory>
#include <set>

#include "bank/base/bank_path.h"
#include "bank/protocols/commit_journal.h"
#include "bank/protocols/leftover_files.h"
#include "commit_fixture.h"

namespace bank::explorer {
namespace {

bool isJournal(const std::string& path) {
    return path == pathInFolder(kFolder, kCommitJournalName);
}

// The processes that created the journal: the commits, as against their recoveries.
class Committers {
  public:
    void noteOpen(const std::string& name, unsigned flags, int code) {
        if (code == 0 && isJournal(name) && (flags & posix::kCreate) != 0) {
            committers_.insert(currentProcessId());
        }
    }
    bool isRecovery() const { return !committers_.contains(currentProcessId()); }

  private:
    std::set<std::uint32_t> committers_;
};

CrashScenario commitScenario(const CommitFixture& bank, const SystemCallFault& fault) {
    const std::vector<LevelContent> contents = bank.contents();
    CrashScenario scenario{"commit of three levels",
                           bank.start(),
                           [contents] { commitLevelFiles(kFolder, contents); },
                           nextCommand,
                           bank.levels(),
                           bank.labels};
    scenario.wholeBank = bank.allOldOrAllNew();
    scenario.planted = fault;
    return scenario;
}

}  // namespace

void recoveryReplacesNotFlushed(posix::PosixCalls& calls) {
    struct State {
        Committers committers;
        std::set<FileHandle> folders;
        std::set<std::uint32_t> replacedUnflushed;
    };
    const auto state = std::make_shared<State>();
    const posix::PosixCalls real = calls;
    calls.open = [real, state](const std::string& name, unsigned flags, FileHandle& handle) {
        const int code = real.open(name, flags, handle);
        state->committers.noteOpen(name, flags, code);
        if (code == 0 && (flags & posix::kDirectory) != 0) {
            state->folders.insert(handle);
        }
        return code;
    };
    calls.rename = [real, state](const std::string& from, const std::string& to) {
        const int code = real.rename(from, to);
        if (code == 0 && state->committers.isRecovery() &&
            isPreparedFileOf(splitPath(from).name, splitPath(to).name)) {
            state->replacedUnflushed.insert(currentProcessId());
        }
        return code;
    };
    calls.fsync = [real, state](FileHandle handle) {
        if (state->folders.contains(handle) &&
            state->replacedUnflushed.contains(currentProcessId())) {
            return 0;
        }
        return real.fsync(handle);
    };
    calls.unlink = [real, state](const std::string& name) {
        if (isJournal(name)) {
            state->replacedUnflushed.erase(currentProcessId());
        }
        return real.unlink(name);
    };
}

void levelTakenForNewBySize(posix::PosixCalls& calls) {
    const auto committers = std::make_shared<Committers>();
    const posix::PosixCalls real = calls;
    calls.open = [real, committers](const std::string& name, unsigned flags, FileHandle& handle) {
        const int code = real.open(name, flags, handle);
        committers->noteOpen(name, flags, code);
        posix::FileStatus journal;
        posix::FileStatus level;
        std::vector<std::string> names;
        const std::string levelFile = splitPath(name).name;
        if (code != 0 || (flags & (posix::kReadWrite | posix::kDirectory)) != 0 ||
            !committers->isRecovery() || !levelFile.starts_with("dane") ||
            !levelFile.ends_with(".dat") ||
            real.stat(pathInFolder(kFolder, kCommitJournalName), journal) != 0 ||
            real.fstat(handle, level) != 0 || real.listFolder(kFolder, names) != 0) {
            return code;
        }
        for (const std::string& other : names) {
            posix::FileStatus prepared;
            FileHandle instead{};
            if (isPreparedFileOf(other, levelFile) &&
                real.stat(pathInFolder(kFolder, other), prepared) == 0 &&
                prepared.size == level.size &&
                real.open(pathInFolder(kFolder, other), flags, instead) == 0) {
                real.close(handle);
                handle = instead;
                break;
            }
        }
        return code;
    };
}

Exploration commitWithItsRecoveryStopped(const BankFixture&, const SystemCallFault& fault,
                                         ReplaceMode mode) {
    const CommitFixture bank;
    CrashScenario scenario = commitScenario(bank, fault);
    scenario.title += ", its recovery stopped dead";
    scenario.crashTheRecovery = true;
    return exploreCrashes(scenario, mode);
}

Exploration commitOfLevelsThatKeepTheirSize(const BankFixture&, const SystemCallFault& fault,
                                            ReplaceMode mode) {
    const CommitFixture bank(NewSetSize::kSame);
    CrashScenario scenario = commitScenario(bank, fault);
    scenario.title += " of unchanged size";
    return exploreCrashes(scenario, mode);
}

}  // namespace bank::explorer
