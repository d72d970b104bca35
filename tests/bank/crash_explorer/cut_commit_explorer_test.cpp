// A commit of several levels killed in the middle of writing a prepared file (each write lands
// a page at a time, as a kill leaves it), then the next command and a second commit: the
// recovery undoes the cut commit by itself, so the second commit always goes through. And the
// files a cut commit cannot prove its own, and a file system without locks, where the commit
// refuses.
#include <gtest/gtest.h>

#include "bank/protocols/commit_journal.h"
#include "bank/protocols/level_commit.h"
#include "commit_fixture.h"
#include "explorer_test_support.h"
#include "planted_commit_faults.h"

namespace bank::explorer {
namespace {

TEST(CutCommitExplorer, APreparedFileCutWhileWrittenIsUndoneAndTheNextCommitGoesThrough) {
    const CommitFixture bank(NewSetSize::kTwoBlocks);
    const std::vector<LevelContent> contents = bank.contents();
    CrashScenario scenario{"commit of three levels of two blocks, killed while it writes, then "
                           "a second commit",
                           bank.start(),
                           [contents] { commitLevelFiles(kFolder, contents); },
                           [contents] {
                               nextCommand();
                               commitLevelFiles(kFolder, contents);
                           },
                           bank.levels(),
                           bank.labels,
                           [](MemoryFileSystem& files) { files.tearWrites(kJournalBlockSize); }};
    // A prepared file that no journal names may stay (inspection lists it), as after any
    // commit's crash.
    scenario.wholeBank = [fresh = bank.fresh](const FolderImage& end) {
        std::vector<std::string> violations;
        for (std::size_t i = 0; i < kCommitted.size(); ++i) {
            const auto file = end.find(kCommitted[i]);
            if (file == end.end() || file->second != fresh[i]) {
                violations.push_back("the second commit did not give " + kCommitted[i] +
                                     " its new content");
            }
        }
        return violations;
    };
    exploreCrashesInEveryMode(scenario);
}

TEST(CutCommitExplorer, APreparedFileThatIsNotAPartOfItsContentIsKept) {
    for (const ReplaceMode mode : kModes) {
        expectNoViolation("recovery of a cut commit beside a file that is not its own (" +
                              modeName(mode) + ")",
                          cutCommitBesideAFileNotItsOwn({}, {}, mode));
    }
}

TEST(CutCommitExplorer, ACommitWhereNoLockCanBeTakenRefusesAndChangesNothing) {
    expectNoViolation("commit of three levels on a file system without locks",
                      commitWithoutLocks({}, {}, ReplaceMode::kPosixWithoutLocks));
}

}  // namespace
}  // namespace bank::explorer
