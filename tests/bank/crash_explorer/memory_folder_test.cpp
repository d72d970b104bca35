// The explorer's file system makes folders as each platform's calls do: a taken name is that
// platform's "exists", a missing parent is refused, and the new folder is listed, takes files
// and is lost by a crash before its parent's flush (POSIX) or kept (Windows, written through).
#include <gtest/gtest.h>

#include <algorithm>

#include "bank/base/in_out_error.h"
#include "bank/files/file_calls.h"
#include "memory_file_system.h"

namespace bank::explorer {
namespace {

struct FolderCase {
    ReplaceMode mode;
    int exists;         // a second makeFolder of one name
    int missingParent;  // a folder inside one that is not there
    bool durableAtOnce;
};

class MemoryFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(MemoryFolder, IsMadeOnceAndHoldsFiles) {
    const FolderCase& folder = GetParam();
    MemoryFileSystem files(FolderImage{{"notes.txt", {1}}}, folder.mode);
    const CallsScope scope(files);
    const FileCalls& calls = fileCalls();
    ASSERT_EQ(calls.makeFolder("bank/old"), 0);
    EXPECT_EQ(calls.makeFolder("bank/old"), folder.exists);
    EXPECT_EQ(calls.makeFolder("bank/notes.txt"), folder.exists);
    EXPECT_EQ(calls.makeFolder("bank/none/old"), folder.missingParent);
    EXPECT_TRUE(calls.isFolder("bank/old"));
    EXPECT_FALSE(calls.isFolder("bank/notes.txt"));

    FileHandle handle{};
    ASSERT_EQ(calls.createAlways("bank/old/kept.dat", handle), 0);
    calls.close(handle);
    ASSERT_EQ(calls.renameOver("bank/old/kept.dat", "bank/old/moved.dat"), 0);
    std::vector<std::string> names;
    ASSERT_EQ(calls.listFolder("bank", names), 0);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "old"}));
    names.clear();
    ASSERT_EQ(calls.listFolder("bank/old", names), 0);
    EXPECT_EQ(names, std::vector<std::string>{"moved.dat"});

    // The folder's own entry flushed or not: without it, the file in it is gone too.
    calls.syncFolder("bank/old/moved.dat");
    const std::vector<FolderImage> states = files.crashImages();
    const bool lost = std::any_of(states.begin(), states.end(),
                                  [](const FolderImage& state) { return !state.contains("old/"); });
    EXPECT_EQ(lost, !folder.durableAtOnce);
    for (const FolderImage& state : states) {
        EXPECT_TRUE(state.contains("old/") || !state.contains("old/moved.dat"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachPlatform, MemoryFolder,
    ::testing::Values(
        FolderCase{ReplaceMode::kPosixRename, io_code::kFileExists, io_code::kPathNotFound, false},
        FolderCase{ReplaceMode::kWindowsTwoMoves, io_code::kAlreadyExists, io_code::kPathNotFound,
                   true},
        FolderCase{ReplaceMode::kPosixSystemCalls, io_code::kFileExists, io_code::kFileNotFound,
                   false},
        FolderCase{ReplaceMode::kWindowsSystemCalls, io_code::kAlreadyExists,
                   io_code::kPathNotFound, true}));

}  // namespace
}  // namespace bank::explorer
