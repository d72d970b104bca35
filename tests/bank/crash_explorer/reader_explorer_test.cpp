// Readers that only look (status, show and export's read of a level, a clean-up's look at the
// leftovers, the next command's look for a commit's journal) interleaved with a restore and
// an import at every pair of points. A reader must never change what the writer does: no
// rewrite in place that its handle forced, no level lost.
#include <gtest/gtest.h>

#include "bank/bank_file_inspection.h"
#include "bank/protocols/level_commit.h"
#include "explorer_test_support.h"

namespace bank::explorer {
namespace {

struct Reader {
    std::string name;
    void (*read)();
};

const Reader kReaders[] = {
    {"status's read of level 500", [] { (void)inspectBankFile(pathInFolder(kFolder, "dane500.dat")); }},
    {"a clean-up's look at level 500", [] { (void)leftoverFiles(pathInFolder(kFolder, "dane500.dat")); }},
    {"the look for a commit's journal", [] { (void)finishInterruptedCommit(kFolder); }},
};

TEST_F(CrashExplorerPairs, ReadersBesideARestoreAndAnImport) {
    const Bytes old = bank_.old;
    const Bytes restored = bank_.restored;
    const Bytes imported = bank_.imported;
    // An ended writer's cut temporary file, for the clean-up's look to read.
    FolderImage start = bank_.folder();
    start[leftover(kEndedProcess)] =
        Bytes(bank_.imported.begin(), bank_.imported.begin() + QuestionRecord::kSize);
    for (const Reader& reader : kReaders) {
        for (const ReplaceMode mode : kSystemCallModes) {
            expectNoViolationIn(
                mode, {"a restore and " + reader.name, start, restore(70001),
                       Writer{70002, reader.read},
                       [old, restored](const PairOutcome&) {
                           return std::vector<LevelExpectation>{
                               {"dane500.dat", {old, restored}, false, {}}};
                       },
                       bank_.labels});
            expectNoViolationIn(
                mode, {"an import and " + reader.name, start, import(70001),
                       Writer{70002, reader.read},
                       [old, imported](const PairOutcome& outcome) {
                           std::vector<Bytes> allowed{imported};
                           if (outcome.first.code != 0) {
                               allowed.push_back(old);
                           }
                           return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
                       },
                       bank_.labels});
        }
    }
}

}  // namespace
}  // namespace bank::explorer
