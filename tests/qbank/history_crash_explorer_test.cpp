// An import of one level that keeps the replaced file in the history first, as qbank runs it,
// stopped dead after each of its steps in every state the disk may then hold, and followed
// by what the next command does first: the level's recovery and the history's clean-up.
// After each: the level holds its old or its new questions; whenever the new, the history
// holds a whole copy of the old (the only one); every kept file listed is whole; a copy that
// ended early is removed or reported; nothing else in the bank's folder changed.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "bank/base/bank_path.h"
#include "bank/protocols/bank_recovery.h"
#include "bank/protocols/level_file_writer.h"
#include "crash_explorer/explorer_test_support.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/history_folder.h"
#include "qbank/levels/history_keeping.h"
#include "qbank/levels/history_leftovers.h"
#include "qbank/levels/history_name.h"

namespace bank::explorer {
namespace {

const std::string kHistory = std::string(qbank::kHistoryFolderName) + "/";

// The table's models and the real logic of each platform. Not a file system without locks:
// there a copy whose writer ended cannot be told from one being written, so the clean-up
// leaves it unreported.
#ifdef _WIN32
constexpr ReplaceMode kHistoryModes[] = {ReplaceMode::kPosixRename, ReplaceMode::kWindowsTwoMoves};
#elif defined(__SANITIZE_ADDRESS__)
constexpr ReplaceMode kHistoryModes[] = {ReplaceMode::kWindowsSystemCalls,
                                         ReplaceMode::kPosixWithoutNoReplace};
#else
constexpr ReplaceMode kHistoryModes[] = {
    ReplaceMode::kPosixRename, ReplaceMode::kWindowsTwoMoves, ReplaceMode::kPosixSystemCalls,
    ReplaceMode::kPosixWithoutNoReplace, ReplaceMode::kWindowsSystemCalls};
#endif

// importLevel's steps: the clean-up, the plan, the copy, the replace of what was planned.
void importWithHistory(const std::vector<QuestionRecord>& records) {
    const qbank::BankFileTarget target = qbank::levelTarget("500", kFolder);
    recoverLevelFile(target.path);
    const PlannedLevel planned = planLevel(target.path);
    qbank::TextOut err;
    if (!qbank::keepReplacedLevel(kFolder, "500", "import", target, err, false)) {
        throw EInOutError(-1, err.text());
    }
    std::vector<CleanUpStep> later;
    writeLevelRecords(target.path, records, later, &planned);
}

struct HistoryScenario {
    const char* title;
    bool historyThere;  // the history folder is there, with one kept file of another set
};

class HistoryCrashExplorer : public ::testing::TestWithParam<HistoryScenario> {
  protected:
    CrashScenario scenario() const {
        FolderImage start = bank_.folder();
        if (GetParam().historyThere) {
            start[kHistory] = {};
            start[kHistory + qbank::historyFileName(1, "20261214T071502Z", "500", "import")] =
                bank_.older;
        }
        const std::vector<QuestionRecord> records = bank_.importedRecords;
        auto reported = std::make_shared<std::string>();
        CrashScenario crash{GetParam().title,
                            start,
                            [records] { importWithHistory(records); },
                            [reported] {
                                reported->clear();
                                recoverLevelFile(pathInFolder(kFolder, "dane500.dat"));
                                qbank::TextOut out;
                                qbank::reportHistoryLeftovers(
                                    qbank::historyLeftovers(kFolder, true), out);
                                *reported = out.text();
                            },
                            {{"dane500.dat", {bank_.old, bank_.imported}, false, {}}},
                            bank_.labels};
        crash.apart = kHistory;
        const Bytes old = bank_.old;
        const Bytes imported = bank_.imported;
        crash.wholeBank = [start, old, imported, reported](const FolderImage& end) {
            return historyViolations(start, end, old, imported, *reported);
        };
        return crash;
    }

    static std::vector<std::string> historyViolations(const FolderImage& start,
                                                      const FolderImage& end, const Bytes& old,
                                                      const Bytes& imported,
                                                      const std::string& reported) {
        std::vector<std::string> violations;
        bool oldKept = false;
        for (const auto& [name, bytes] : end) {
            if (!name.starts_with(kHistory) || name == kHistory) {
                continue;
            }
            const std::string file = name.substr(kHistory.size());
            const bool before = start.contains(name) && start.at(name) == bytes;
            if (qbank::parseHistoryName(file)) {
                oldKept = oldKept || bytes == old;
                if (bytes != old && !before) {
                    violations.push_back("the kept file " + name + " holds " +
                                         std::to_string(bytes.size()) +
                                         " bytes that are not the replaced file's");
                }
            } else if (file.ends_with(".claim") && bytes.empty()) {
                // A number's claim holds nothing; the next copy's claim removes it.
            } else if (reported.find(file) == std::string::npos) {
                violations.push_back(name + " is left in the history and not reported");
            }
        }
        for (const auto& [name, bytes] : start) {
            if (name.starts_with(kHistory) && !end.contains(name)) {
                violations.push_back(name + " was deleted");
            }
        }
        const auto level = end.find("dane500.dat");
        if (level != end.end() && level->second == imported && !oldKept) {
            violations.push_back(
                "dane500.dat holds the imported set and no kept file holds the one it replaced");
        }
        return violations;
    }

    BankFixture bank_;
};

TEST_P(HistoryCrashExplorer, TheReplacedFileIsKeptWholeBeforeTheLevelChanges) {
    exploreCrashesInEveryMode(scenario(), kHistoryModes);
}

INSTANTIATE_TEST_SUITE_P(
    Import, HistoryCrashExplorer,
    ::testing::Values(HistoryScenario{"import with a new history folder", false},
                      HistoryScenario{"import beside a kept file", true}),
    [](const auto& row) { return row.param.historyThere ? "BesideAKeptFile" : "NewFolder"; });

// The history copy's folder not flushed: its entry may be lost while the level's replace
// survives; only an exploration of the history keeping sees the level left with no copy.
// The folder flushes of the history folder do nothing.
SystemCallFault historyFolderNotFlushed() {
    return {.posix = [](posix::PosixCalls& calls) {
        auto folders = std::make_shared<std::set<FileHandle>>();
        calls.open = [open = calls.open, folders](const std::string& name, unsigned flags,
                                                  FileHandle& handle) {
            const int code = open(name, flags, handle);
            if (code == 0 && (flags & posix::kDirectory) != 0 &&
                name.find(qbank::kHistoryFolderName) != std::string::npos) {
                folders->insert(handle);
            }
            return code;
        };
        calls.fsync = [fsync = calls.fsync, folders](FileHandle handle) {
            return folders->contains(handle) ? 0 : fsync(handle);
        };
    }};
}

using HistoryCrashExplorerFault = HistoryCrashExplorer;

TEST_P(HistoryCrashExplorerFault, ACopyWhoseFolderIsNotFlushedIsFound) {
    CrashScenario crash = scenario();
    crash.planted = historyFolderNotFlushed();
    const Exploration found = exploreCrashes(crash, ReplaceMode::kPosixSystemCalls);
    std::cout << summary(crash.title + ", its history folder never flushed", found) << '\n';
    ASSERT_FALSE(found.violations.empty());
    EXPECT_NE(found.violations.front().find("no kept file holds the one it replaced"),
              std::string::npos)
        << found.violations.front();
}

INSTANTIATE_TEST_SUITE_P(Import, HistoryCrashExplorerFault,
                         ::testing::Values(HistoryScenario{"import with a new history folder",
                                                           false}));

}  // namespace
}  // namespace bank::explorer
