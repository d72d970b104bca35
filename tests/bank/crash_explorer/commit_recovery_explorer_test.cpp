// The commit's recovery as the world runs it: stopped dead after each of its own steps, in
// every state the disk may then hold, and recovered again by the next command; and over
// levels whose new sets are as long as the old (an import that edits texts), so that only
// their bytes tell old from new. Either way the levels end all old or all new.
#include <gtest/gtest.h>

#include "commit_fixture.h"
#include "explorer_test_support.h"

namespace bank::explorer {
namespace {

// Every model and the Windows calls. Not a file system without locks: there a journal whose
// writer ended cannot be told from a live commit's.
#ifdef __SANITIZE_ADDRESS__
constexpr ReplaceMode kCommitModes[] = {ReplaceMode::kWindowsSystemCalls,
                                        ReplaceMode::kPosixWithoutNoReplace};
#elif defined(_WIN32)
constexpr ReplaceMode kCommitModes[] = {ReplaceMode::kPosixRename, ReplaceMode::kWindowsTwoMoves};
#else
constexpr ReplaceMode kCommitModes[] = {
    ReplaceMode::kPosixRename, ReplaceMode::kWindowsTwoMoves, ReplaceMode::kPosixSystemCalls,
    ReplaceMode::kPosixWithoutNoReplace, ReplaceMode::kWindowsSystemCalls};
#endif

CrashScenario commitScenario(const CommitFixture& bank, const std::string& title) {
    const std::vector<LevelContent> contents = bank.contents();
    CrashScenario scenario{
        title,       bank.start(),  [contents] { commitLevelFiles(kFolder, contents); },
        nextCommand, bank.levels(), bank.labels};
    scenario.wholeBank = bank.allOldOrAllNew();
    scenario.crashTheRecovery = true;
    return scenario;
}

TEST(CommitRecoveryExplorer, ARecoveryStoppedDeadIsRecoveredByTheNext) {
    const CommitFixture bank;
    exploreCrashesInEveryMode(
        commitScenario(bank, "commit of three levels, its recovery stopped dead"), kCommitModes);
}

TEST(CommitRecoveryExplorer, LevelsThatKeepTheirSize) {
    const CommitFixture bank(NewSetSize::kSame);
    exploreCrashesInEveryMode(commitScenario(
        bank, "commit of three levels of unchanged size, its recovery stopped dead"));
}

// A restore of one level as the next command, over levels that keep their size.
TEST(CommitRecoveryExplorer, LevelsThatKeepTheirSizeRecoveredByARestore) {
    const CommitFixture bank(NewSetSize::kSame);
    CrashScenario scenario =
        commitScenario(bank, "commit of three levels of unchanged size, then a restore");
    scenario.recovery = restoreLevel500;
    scenario.levels = bank.levels({bank.restoredOld[1], bank.restoredFresh[1]});
    scenario.wholeBank = bank.allOldOrAllNew({"dane100.dat", "dane1000.dat"});
    exploreCrashesInEveryMode(scenario);
}

}  // namespace
}  // namespace bank::explorer
