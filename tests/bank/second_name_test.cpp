// A put-back on a file system without a move that refuses a taken name links the backup to the
// level's name and then unlinks the backup; a crash between the two leaves one file under two
// names. The next clean-up takes the extra name away (nothing is lost: both are one file), and
// no rewrite goes in place through it, which would rewrite the "backup" too.
#include <gtest/gtest.h>

#include <filesystem>

#include "bank/files/file_calls.h"
#include "bank/base/in_out_error.h"
#include "bank/protocols/leftover_files.h"
#include "bank/protocols/level_file_writer.h"
#include "bank/restore.h"
#include "bank/restore_plan.h"
#include "test_support.h"

namespace bank {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBackup = "dane500.dat.~qr4242b";

class SecondNameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        records_ = test::statusOneRecords(3);
        original_ = test::bytesOf(records_);
        test::writeBytes(folder_.file("dane500.dat"), original_);
        // The put-back's link came; its unlink did not.
        fs::create_hard_link(test::pathOf(folder_.file("dane500.dat")),
                             test::pathOf(folder_.file(kBackup)));
        if (fs::hard_link_count(test::pathOf(folder_.file("dane500.dat"))) != 2u) {
            // Wine makes the link but reports every file with one link and one identity per
            // name; its own moves never leave two names of one file.
            GTEST_SKIP() << "this platform does not tell a file's links apart";
        }
    }
    std::string level() const { return folder_.file("dane500.dat"); }

    test::TempBankFolder folder_;
    ScopedFileCalls override_;
    std::vector<QuestionRecord> records_;
    test::ByteVector original_;
};

TEST_F(SecondNameTest, TheRestoreRemovesTheSecondNameAndReplacesTheLevelFile) {
    const LevelRestore done = restoreLevelFile(level());
    ASSERT_EQ(done.cleanUp.size(), 1u);
    EXPECT_EQ(done.cleanUp[0].file.name, kBackup);
    EXPECT_EQ(done.cleanUp[0].action, CleanUpAction::Remove);
    EXPECT_TRUE(done.cleanUp[0].sameFileAsLevel);
    EXPECT_FALSE(done.rewrite.inPlace);
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
    EXPECT_EQ(test::readBytes(level()), test::restoredBytes(records_));
    EXPECT_EQ(fs::hard_link_count(test::pathOf(level())), 1u);
}

TEST_F(SecondNameTest, TheDryRunPlansTheRemovalAndChangesNothing) {
    RestorePlan plan;
    planLevelRestore(level(), plan);
    ASSERT_EQ(plan.cleanUp.size(), 1u);
    EXPECT_EQ(plan.cleanUp[0].action, CleanUpAction::Remove);
    EXPECT_TRUE(plan.cleanUp[0].sameFileAsLevel);
    EXPECT_EQ(plan.kept, records_.size());
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane500.dat", kBackup}));
}

// When the name cannot go, the level file is not rewritten in place (a crash part-way would cut
// both names): the restore and the import fail and both names keep the old questions.
TEST_F(SecondNameTest, AKeptSecondNameRefusesTheRewriteInPlace) {
    override_.calls().remove = [this](const std::string& name) {
        return name == folder_.file(kBackup) ? io_code::kAccessDenied
                                             : override_.original().remove(name);
    };
    const std::function<void()> writers[] = {
        [&] { restoreLevelFile(level()); },
        [&] { writeLevelRecords(level(), test::statusOneRecords(5)); },
    };
    for (const auto& write : writers) {
        EXPECT_EQ(test::codeOf(write), io_code::kSecondName);
        EXPECT_EQ(test::readBytes(level()), original_);
        EXPECT_EQ(test::readBytes(folder_.file(kBackup)), original_);
        EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane500.dat", kBackup}));
    }
}

// A backup that is a file of its own beside a level file stays, as every backup does.
TEST_F(SecondNameTest, ABackupOfItsOwnStays) {
    fs::remove(test::pathOf(folder_.file(kBackup)));
    test::writeBytes(folder_.file(kBackup), original_);
    const LevelRestore done = restoreLevelFile(level());
    ASSERT_EQ(done.cleanUp.size(), 1u);
    EXPECT_EQ(done.cleanUp[0].action, CleanUpAction::Leave);
    EXPECT_FALSE(done.cleanUp[0].sameFileAsLevel);
    EXPECT_EQ(test::readBytes(folder_.file(kBackup)), original_);
}

}  // namespace
}  // namespace bank
