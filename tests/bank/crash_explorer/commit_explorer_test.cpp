// The commit of several levels at once (level_commit.h), stopped dead after each of its
// steps in every state the disk may then hold and recovered by the next command; and beside
// a restore and a single-level import of another process, interleaved at every pair of
// points. Whatever happens, the levels it commits are all as they were or all as committed.
// The same exploration of a commit whose journal is flushed only after its first replace
// must find that fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "bank/protocols/commit_journal.h"
#include "bank/protocols/level_commit.h"
#include "commit_fixture.h"
#include "explorer_test_support.h"

namespace bank::explorer {
namespace {

class CommitExplorer : public ::testing::Test {
  protected:
    CommitFixture bank_;
};

TEST_F(CommitExplorer, CommitOfThreeLevels) {
    const std::vector<LevelContent> contents = bank_.contents();
    for (const ReplaceMode mode : kModes) {
        CrashScenario scenario{"commit of three levels",
                               bank_.start(),
                               [contents] { commitLevelFiles(kFolder, contents); },
                               nextCommand,
                               bank_.levels(),
                               bank_.labels};
        scenario.wholeBank = bank_.allOldOrAllNew();
        expectNoViolation(scenario.title + " (" + modeName(mode) + ")",
                          exploreCrashes(scenario, mode));
    }
}

// The next command is a restore of one level, as qrestore runs it: its clean-up finishes the
// commit before it reads.
TEST_F(CommitExplorer, CommitRecoveredByARestore) {
    const std::vector<LevelContent> contents = bank_.contents();
    for (const ReplaceMode mode : kModes) {
        CrashScenario scenario{
            "commit of three levels, then a restore of level 500",        bank_.start(),
            [contents] { commitLevelFiles(kFolder, contents); },          restoreLevel500,
            bank_.levels({bank_.restoredOld[1], bank_.restoredFresh[1]}), bank_.labels};
        scenario.wholeBank = bank_.allOldOrAllNew({"dane100.dat", "dane1000.dat"});
        expectNoViolation(scenario.title + " (" + modeName(mode) + ")",
                          exploreCrashes(scenario, mode));
    }
}

// The calls of a commit whose journal's commit line is made durable only after the first
// replace: a crash between them leaves one level new and the journal cut.
class FlushAfterFirstReplace {
  public:
    FlushAfterFirstReplace() {
        FileCalls& calls = guard_.calls();
        const FileCalls real = guard_.original();
        calls.createNew = [this, real](const std::string& name, FileHandle& handle) {
            const int code = real.createNew(name, handle);
            if (code == 0 && name.ends_with(std::string(kCommitJournalName))) {
                journal_ = handle;
            }
            return code;
        };
        calls.write = [this, real](FileHandle handle, const void* buffer, std::size_t count,
                                   std::size_t& done) {
            writes_ += journal_ == handle ? 1 : 0;
            return real.write(handle, buffer, count, done);
        };
        calls.flush = [this, real](FileHandle handle) {
            if (journal_ == handle && writes_ == 2 && !replaced_) {
                deferred_ = true;  // the commit line's flush, put off
                return 0;
            }
            return real.flush(handle);
        };
        calls.replace = [this, real](FileHandle handle, const std::string& replacement,
                                     const std::string& replaced) {
            const int code = real.replace(handle, replacement, replaced);
            if (!replaced_ && deferred_ && journal_) {
                replaced_ = true;
                real.flush(*journal_);
            }
            return code;
        };
    }
    FlushAfterFirstReplace(const FlushAfterFirstReplace&) = delete;
    FlushAfterFirstReplace& operator=(const FlushAfterFirstReplace&) = delete;

  private:
    ScopedFileCalls guard_;
    std::optional<FileHandle> journal_;
    int writes_ = 0;
    bool deferred_ = false;
    bool replaced_ = false;
};

TEST_F(CommitExplorer, AJournalFlushedAfterTheFirstReplaceIsCaught) {
    const std::vector<LevelContent> contents = bank_.contents();
    CrashScenario scenario{"commit with its journal flushed after the first replace",
                           bank_.start(),
                           [contents] {
                               const FlushAfterFirstReplace fault;
                               commitLevelFiles(kFolder, contents);
                           },
                           nextCommand,
                           bank_.levels(),
                           bank_.labels};
    scenario.wholeBank = bank_.allOldOrAllNew();
    const Exploration exploration = exploreCrashes(scenario, ReplaceMode::kPosixRename);
    std::cout << summary(scenario.title + " (planted fault)", exploration) << '\n';
    ASSERT_FALSE(exploration.violations.empty())
        << "the explorer did not see a commit made durable after its first replace";
    std::cout << "- " << exploration.violations.front() << '\n';
    EXPECT_NE(exploration.violations.front().find("the commit is half done"), std::string::npos)
        << exploration.violations.front();
}

class CommitExplorerPairs : public CommitExplorer {
  protected:
    Writer commit(std::uint32_t processId) const {
        const std::vector<LevelContent> contents = bank_.contents();
        return {processId, [contents] { commitLevelFiles(kFolder, contents); }};
    }
};

TEST_F(CommitExplorerPairs, CommitAndARestoreOfOneOfItsLevels) {
    for (const ReplaceMode mode : kModes) {
        for (const bool commitFirst : {true, false}) {
            const Writer first = commitFirst ? commit(70001) : Writer{70001, restoreLevel500};
            const Writer second = commitFirst ? Writer{70003, restoreLevel500} : commit(70003);
            PairScenario scenario{
                std::string("commit of three levels and a restore of level 500") +
                    (commitFirst ? "" : ", the restore first"),
                bank_.start(),
                first,
                second,
                [this](const PairOutcome&) {
                    return bank_.levels({bank_.restoredOld[1], bank_.restoredFresh[1]});
                },
                bank_.labels};
            scenario.wholeBank =
                afterNextCommand(mode, bank_.allOldOrAllNew({"dane100.dat", "dane1000.dat"}));
            expectNoViolationIn(mode, scenario);
        }
    }
}

TEST_F(CommitExplorerPairs, CommitAndASingleLevelImportOfOneOfItsLevels) {
    const std::vector<QuestionRecord> records = bank_.importedRecords;
    const Writer import{
        70003, [records] { writeLevelRecords(pathInFolder(kFolder, "dane500.dat"), records); }};
    for (const ReplaceMode mode : kModes) {
        for (const bool commitFirst : {true, false}) {
            PairScenario scenario{
                std::string("commit of three levels and an import over level 500") +
                    (commitFirst ? "" : ", the import first"),
                bank_.start(),
                commitFirst ? commit(70001) : Writer{70001, import.run},
                commitFirst ? Writer{70003, import.run} : commit(70003),
                [this](const PairOutcome&) { return bank_.levels({bank_.imported}); },
                bank_.labels};
            scenario.wholeBank =
                afterNextCommand(mode, bank_.allOldOrAllNew({"dane100.dat", "dane1000.dat"}));
            expectNoViolationIn(mode, scenario);
        }
    }
}

}  // namespace
}  // namespace bank::explorer
