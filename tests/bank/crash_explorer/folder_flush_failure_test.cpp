// A folder flush that fails after the new file took the level's name (an I/O error, a full
// disk, a file system turned read-only) is that level's error: every writing operation reports
// it, with the new content in place and nothing left behind.
#include <gtest/gtest.h>

#include "bank/base/in_out_error.h"
#include "bank/base/level_file_name.h"
#include "bank/protocols/level_file_writer.h"
#include "bank/restore.h"
#include "bank_fixture.h"
#include "memory_file_system.h"
#include "test_support.h"

namespace bank::explorer {
namespace {

// The codes the POSIX layer gives EIO, ENOSPC and EROFS.
constexpr int kFolderFlushFailures[] = {1117, 112, io_code::kAccessDenied};

class FolderFlushFailure : public ::testing::TestWithParam<int> {
  protected:
    BankFixture bank_;
};

TEST_P(FolderFlushFailure, IsTheLevelsErrorWithTheNewContentInPlace) {
    struct Case {
        const char* operation;
        std::function<void()> run;
        Bytes expected;
    };
    const std::vector<QuestionRecord> records = bank_.importedRecords;
    const Case cases[] = {
        {"restore", [] { RestoreLevel("500", kFolder); }, bank_.restored},
        {"import", [&] { writeLevelRecords(pathInFolder(kFolder, "dane500.dat"), records); },
         bank_.imported},
    };
    for (const Case& row : cases) {
        MemoryFileSystem files(bank_.folder(), ReplaceMode::kPosixRename);
        files.failFolderFlush(GetParam());
        const CallsScope scope(files);
        EXPECT_EQ(test::codeOf(row.run), GetParam()) << row.operation;
        FolderImage expected = bank_.folder();
        expected["dane500.dat"] = row.expected;
        EXPECT_EQ(files.image(), expected) << row.operation;
    }
}

TEST_P(FolderFlushFailure, StopsTheRestoreOfAllLevelsAtTheFirstLevel) {
    ContentLabels labels;
    std::vector<LevelExpectation> levels;
    const FolderImage start = allLevelsFolder(labels, levels);
    MemoryFileSystem files(start, ReplaceMode::kPosixRename);
    files.failFolderFlush(GetParam());
    const CallsScope scope(files);
    int restored = 0;
    EXPECT_EQ(test::codeOf([&] { RestoreAllLevels([&] { ++restored; }, kFolder); }), GetParam());
    EXPECT_EQ(restored, 0);
    FolderImage expected = start;
    expected["dane100.dat"] = levels.front().allowed[1];  // restored, but not durable
    EXPECT_EQ(files.image(), expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, FolderFlushFailure, ::testing::ValuesIn(kFolderFlushFailures));

}  // namespace
}  // namespace bank::explorer
