/*
 * Each fault takes a copy of the real call table and then replaces some of the table's entries
 * with lambdas that call that copy, so only chosen results change and the rest passes through.
 * What several replaced calls must remember together sits in a shared_ptr that each of those
 * lambdas holds, so it lives as long as they do. The explorations build a CrashScenario from a
 * CommitFixture, put the fault into `planted` and return what exploreCrashes finds. An empty fault
 * runs the same scenario on the real logic.
 */
#include "planted_commit_faults.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "bank/base/bank_path.h"
#include "bank/protocols/commit_journal.h"
#include "bank/protocols/leftover_files.h"
#include "commit_fixture.h"

namespace bank::explorer {
namespace {

// The whole path is compared, so a file of the same name in another folder does not count as the
// journal.
bool isJournal(const std::string& path) {
    return path == pathInFolder(kFolder, kCommitJournalName);
}

// The processes that created the journal: the commits, as against their recoveries.
class Committers {
  public:
    // Goes after the real open, because only a successful open that asks for creation makes the
    // process a committer; a recovery that opens the journal to read it stays out of the set.
    void noteOpen(const std::string& name, unsigned flags, int code) {
        if (code == 0 && isJournal(name) && (flags & posix::kCreate) != 0) {
            committers_.insert(currentProcessId());
        }
    }
    // True also for a commit that has not created its journal yet, since the answer rests only on
    // what noteOpen has seen so far.
    bool isRecovery() const { return !committers_.contains(currentProcessId()); }

  private:
    // Ids are never taken out, so a commit remains a committer after its journal is removed.
    std::set<std::uint32_t> committers_;
};

CrashScenario commitScenario(const CommitFixture& bank, const SystemCallFault& fault) {
    // The step captures its own copy of the contents, so it does not depend on `bank` when it
    // runs.
    const std::vector<LevelContent> contents = bank.contents();
    CrashScenario scenario{"commit of three levels",
                           bank.start(),
                           [contents] { commitLevelFiles(kFolder, contents); },
                           nextCommand,
                           bank.levels(),
                           bank.labels};
    // A mix of old and new levels shows only when the levels are looked at together, which the
    // expectation for a single level cannot do.
    scenario.wholeBank = bank.allOldOrAllNew();
    scenario.planted = fault;
    return scenario;
}

// Each level as it was: the commit never took place.
std::vector<LevelExpectation> oldLevels(const CommitFixture& bank) {
    std::vector<LevelExpectation> levels = bank.levels();
    // Pairs by position: levels() and `old` must both follow the order of kCommitted. Only
    // `allowed` is narrowed; the other expectations stay as the fixture gives them.
    for (std::size_t i = 0; i < kCommitted.size(); ++i) {
        levels[i].allowed = {bank.old[i]};
    }
    return levels;
}

// A process that ended before the explored ones started.
constexpr std::uint32_t kEndedCommit = 70005;

}  // namespace

// The calls work as a chain: open learns which handles are folders and who commits, a recovery's
// replace marks its process, fsync on a folder then does nothing for a marked process, and
// unlinking the journal clears the mark.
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
        // Both conditions matter: the commit's own replaces keep their flushes, and a rename other
        // than that of a prepared file onto its level sets no mark.
        if (code == 0 && state->committers.isRecovery() &&
            isPreparedFileOf(splitPath(from).name, splitPath(to).name)) {
            state->replacedUnflushed.insert(currentProcessId());
        }
        return code;
    };
    calls.fsync = [real, state](FileHandle handle) {
        // The mark belongs to a process, so folder flushes of other processes and flushes of plain
        // files still reach the real call.
        if (state->folders.contains(handle) &&
            state->replacedUnflushed.contains(currentProcessId())) {
            return 0;
        }
        return real.fsync(handle);
    };
    calls.unlink = [real, state](const std::string& name) {
        if (isJournal(name)) {
            // Cleared before the removal, so the next folder flush is real again. A crash between
            // the removal and that flush is the window in which the replaces are still not
            // durable.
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
        // The order counts: `handle` is valid only once the open has succeeded, and fstat needs
        // it. The checks use the `real` calls and so do not pass through the replaced open again.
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
            // The first prepared file in listing order that has the level's size and can be opened
            // wins. If opening it fails, the search goes on and the caller keeps the level's own
            // handle.
            if (isPreparedFileOf(other, levelFile) &&
                real.stat(pathInFolder(kFolder, other), prepared) == 0 &&
                prepared.size == level.size &&
                real.open(pathInFolder(kFolder, other), flags, instead) == 0) {
                // The level's handle is closed before it is overwritten; otherwise it would leak,
                // as the caller closes only the one it receives.
                real.close(handle);
                handle = instead;
                break;
            }
        }
        return code;
    };
}

void cutPreparedFileReadsAsNothing(posix::PosixCalls& calls) {
    const auto cut = std::make_shared<std::set<FileHandle>>();
    const posix::PosixCalls real = calls;
    // The size the journal there gives the prepared file `name`, if it names it.
    const auto journaledSize = [real](const std::string& name) -> std::optional<std::uint64_t> {
        FileHandle journal{};
        posix::FileStatus status;
        if (real.open(pathInFolder(kFolder, kCommitJournalName), posix::kReadOnly, journal) != 0) {
            return std::nullopt;
        }
        std::string text;
        // The text is first sized to the file and then cut to the bytes really read, so no padding
        // reaches readJournal. A failed fstat or read leaves it empty.
        if (real.fstat(journal, status) == 0) {
            text.resize(static_cast<std::size_t>(status.size));
            std::size_t done = 0;
            if (real.read(journal, text.data(), text.size(), done) != 0) {
                done = 0;
            }
            text.resize(done);
        }
        real.close(journal);
        for (const CommitEntry& entry : readJournal(text).entries) {
            if (entry.preparedFile == splitPath(name).name) {
                return entry.size;
            }
        }
        return std::nullopt;
    };
    calls.open = [real, cut, journaledSize](const std::string& name, unsigned flags,
                                            FileHandle& handle) {
        const int code = real.open(name, flags, handle);
        posix::FileStatus status;
        if (code != 0 || (flags & (posix::kReadWrite | posix::kDirectory)) != 0 ||
            real.fstat(handle, status) != 0) {
            return code;
        }
        // With two-block content, a prepared file of one block is marked and a complete one is
        // not. A file the journal does not name has no size here and reads as it is.
        if (const std::optional<std::uint64_t> size = journaledSize(name);
            size && status.size < *size) {
            cut->insert(handle);
        }
        return code;
    };
    calls.read = [real, cut](FileHandle handle, void* buffer, std::size_t count,
                             std::size_t& done) {
        const int code = real.read(handle, buffer, count, done);
        if (code == 0 && cut->contains(handle)) {
            // Only the `done` bytes are zeroed: the length read stays true, and the rest of the
            // buffer is not touched.
            std::fill_n(static_cast<std::uint8_t*>(buffer), done, 0);
        }
        return code;
    };
    calls.close = [real, cut](FileHandle handle) {
        // The mark goes before the real close, since a later open may get the same handle value
        // and its file would then read as zeros.
        cut->erase(handle);
        return real.close(handle);
    };
}

void unaskableLockTakenAsHeld(posix::PosixCalls& calls) {
    // Returning 0 in every case hides from the caller that the question failed; a question that
    // succeeds keeps its real answer.
    calls.writeLocked = [real = calls.writeLocked](FileHandle handle, bool& locked) {
        if (real(handle, locked) != 0) {
            locked = true;
        }
        return 0;
    };
}

Exploration cutCommitBesideAFileNotItsOwn(const BankFixture&, const SystemCallFault& fault,
                                          ReplaceMode mode) {
    const CommitFixture bank(NewSetSize::kTwoBlocks);
    // The commit of an ended process, cut after its lines: dane100.dat's prepared file got its
    // first block, dane1000.dat's none; dane500.dat's name holds the user's own questions.
    std::vector<CommitEntry> entries;
    // Entries follow the order of contents(), which the indexes below rely on: 0 is dane100.dat
    // and 1 is dane500.dat. Entry 2 is in the journal, but no file is put in the folder for it.
    for (const LevelContent& level : bank.contents()) {
        entries.push_back(commitEntry(level.levelFile,
                                      preparedFileName(level.levelFile, kEndedCommit, 0),
                                      level.bytes));
    }
    const std::string journal = journalEntries(entries);
    FolderImage start = bank.start();
    start[std::string(kCommitJournalName)] = Bytes(journal.begin(), journal.end());
    start[entries[0].preparedFile] =
        Bytes(bank.fresh[0].begin(), bank.fresh[0].begin() + kJournalBlockSize);
    start[entries[1].preparedFile] = bank.imported;
    std::vector<LevelExpectation> levels = oldLevels(bank);
    // The file under the prepared name is not part of the commit, so its bytes must survive the
    // recovery.
    levels[1].kept = {{bank.imported}};  // dane500.dat's
    // The explored command is itself a recovery: the folder starts as the ended commit left it,
    // and no commit runs here.
    CrashScenario scenario{"recovery of a cut commit beside a file that is not its own",
                           start,
                           nextCommandReportingWhatItKeeps,
                           nextCommandReportingWhatItKeeps,
                           levels,
                           bank.labels};
    scenario.planted = fault;
    return exploreCrashes(scenario, mode);
}

Exploration commitWithoutLocks(const BankFixture&, const SystemCallFault& fault,
                               ReplaceMode mode) {
    const CommitFixture bank;
    const FolderImage start = bank.start();
    CrashScenario scenario = commitScenario(bank, fault);
    scenario.title = "commit of three levels on a file system without locks";
    scenario.levels = oldLevels(bank);
    // Replaces the all-old-or-all-new check with equality of the whole folder, so a journal or
    // prepared file left behind counts as a violation too. The missing locks come from `mode`,
    // which the caller must choose to match.
    scenario.wholeBank = [start](const FolderImage& end) -> std::vector<std::string> {
        if (end != start) {
            return {"the folder is not as it was"};
        }
        return {};
    };
    return exploreCrashes(scenario, mode);
}

Exploration commitWithItsRecoveryStopped(const BankFixture&, const SystemCallFault& fault,
                                         ReplaceMode mode) {
    const CommitFixture bank;
    CrashScenario scenario = commitScenario(bank, fault);
    scenario.title += ", its recovery stopped dead";
    // A flush missing from the recovery shows only if the recovery is itself stopped after it
    // removed the journal; stopping the commit alone would not reach that point.
    scenario.crashTheRecovery = true;
    return exploreCrashes(scenario, mode);
}

Exploration commitOfLevelsThatKeepTheirSize(const BankFixture&, const SystemCallFault& fault,
                                            ReplaceMode mode) {
    // With equal sizes, a level not yet replaced already matches its prepared file in size, which
    // is the case where judging by size goes wrong.
    const CommitFixture bank(NewSetSize::kSame);
    CrashScenario scenario = commitScenario(bank, fault);
    scenario.title += " of unchanged size";
    return exploreCrashes(scenario, mode);
}

}  // namespace bank::explorer
