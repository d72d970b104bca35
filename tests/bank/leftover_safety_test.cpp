// Leftovers of rewrites on a real folder, in the smallest forms of what the crash explorer
// found: a backup holds the only copy of a set of questions, so a rewrite never deletes one
// and never puts one back over a file; a live writer's temporary file is not taken for a
// leftover.
#include <gtest/gtest.h>

#include <filesystem>

#include "bank/bank_file_inspection.h"
#include "bank/files/file_calls.h"
#include "bank/base/in_out_error.h"
#include "bank/protocols/bank_recovery.h"
#include "bank/protocols/leftover_files.h"
#include "bank/protocols/level_file_writer.h"
#include "bank/restore.h"
#include "test_support.h"

namespace bank {
namespace {

class BackupKeptTest : public ::testing::Test {
  protected:
    // Files planted here are held by no writer: their processes (111, 333) have ended.
    void SetUp() override { backup_ = test::bytesOf(test::statusOneRecords(2)); }
    std::string file(const std::string& name) const { return folder_.file(name); }
    bool listed(const std::string& name) const {
        for (const LeftoverFile& leftover : inspectBankFile(file("dane500.dat")).leftovers) {
            if (leftover.name == name) {
                return true;
            }
        }
        return false;
    }

    test::TempBankFolder folder_;
    ScopedFileCalls override_;
    test::ByteVector backup_;
};

// A backup beside a level file, complete or 0 bytes: the restore works on the level file and
// the backup stays, listed, for a person to compare.
TEST_F(BackupKeptTest, BesideALevelFileItStaysAndIsListed) {
    for (const test::ByteVector& level :
         {test::bytesOf(test::statusOneRecords(1)), test::ByteVector{}}) {
        test::writeBytes(file("dane500.dat"), level);
        test::writeBytes(file("dane500.dat.~qr111b"), backup_);
        RestoreLevel("500", folder_.path());
        EXPECT_EQ(test::readBytes(file("dane500.dat.~qr111b")), backup_) << level.size();
        EXPECT_TRUE(listed("dane500.dat.~qr111b")) << level.size();
    }
}

// Two backups and no level file: one goes back, and the next restore keeps the other.
TEST_F(BackupKeptTest, TheBackupThatDidNotGoBackSurvivesTheNextRestore) {
    test::writeBytes(file("dane500.dat.~qr111b"), backup_);
    test::writeBytes(file("dane500.dat.~qr333b"), {1, 2, 3});
    RestoreLevel("500", folder_.path());
    RestoreLevel("500", folder_.path());
    EXPECT_EQ(folder_.entries().size(), 2u);
}

// Every name the replace makes for a backup (a further attempt, the put-back's own) is one.
TEST_F(BackupKeptTest, EveryBackupNameTheReplaceMakesIsListedAndGoesBack) {
    for (const std::string suffix : {"b1", "b15", "bb"}) {
        const std::string name = "dane500.dat.~qr111" + suffix;
        test::writeBytes(file(name), backup_);
        EXPECT_TRUE(listed(name)) << name;
        RestoreLevel("500", folder_.path());
        EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"}) << name;
        std::filesystem::remove(file("dane500.dat"));
    }
}

// A level file that appears after the clean-up found the name free is not overwritten by the
// put-back: another process's import finished in between.
TEST_F(BackupKeptTest, ThePutBackNeverOverwritesALevelFileThatAppeared) {
    test::writeBytes(file("dane500.dat.~qr111b"), backup_);
    const test::ByteVector imported = test::bytesOf(test::statusOneRecords(4));
    const FileCalls real = override_.original();
    override_.calls().openReadOnly = [&](const std::string& name, FileHandle& handle) {
        const int code = real.openReadOnly(name, handle);
        if (code == io_code::kFileNotFound && name == file("dane500.dat")) {
            test::writeBytes(file("dane500.dat"), imported);
        }
        return code;
    };
    recoverLevelFile(file("dane500.dat"));
    EXPECT_EQ(test::readBytes(file("dane500.dat")), imported);
    EXPECT_EQ(test::readBytes(file("dane500.dat.~qr111b")), backup_);
}

// Another process's clean-up that comes just before a writer's replace leaves the writer's
// temporary file alone: the writer holds it until the replace.
TEST(LiveWriter, HoldsItsTemporaryFileUntilTheReplace) {
    test::TempBankFolder folder;
    const auto records = test::statusOneRecords(2);
    test::writeBytes(folder.file("dane500.dat"), test::bytesOf(records));
    ScopedFileCalls override;
    const FileCalls real = override.original();
    int replaces = 0;
    override.calls().replace = [&](FileHandle handle, const std::string& from,
                                   const std::string& to) {
        ++replaces;
        recoverLevelFile(to);  // another process's restore starts right now
        return real.replace(handle, from, to);
    };
    EXPECT_EQ(test::restoreCode("500", folder.path()), 0);
    EXPECT_EQ(replaces, 1) << "the first replace found its file";
    EXPECT_EQ(test::readBytes(folder.file("dane500.dat")), test::restoredBytes(records));
}

}  // namespace
}  // namespace bank
