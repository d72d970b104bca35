// Temporary files and backups left by a killed rewrite: recognised by name, cleared up by the
// next rewrite of their level once their process has ended (a backup put back where the level
// file is missing), never while it runs, and listed by inspection.
#include "bank/leftover_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bank/bank_file_inspection.h"
#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "bank/level_file_writer.h"
#include "bank/restore.h"
#include "test_support.h"

namespace bank {
namespace {

struct NameCase {
    std::string entry;
    std::optional<std::uint32_t> processId;
    bool backup = false;
};

TEST(LeftoverOf, ReadsOnlyTheTemporaryNamesOfThatVeryFile) {
    const NameCase table[] = {
        {"dane500.dat.~qr1234", 1234},
        {"dane500.dat.~qr1234-2", 1234},
        {"dane500.dat.~qr4294967295", 4294967295u},
        {"dane500.dat.~qr4294967296", std::nullopt},  // beyond any process id
        {"dane500.dat.~qr", std::nullopt},
        {"dane500.dat.~qrx", std::nullopt},
        {"dane500.dat.~qr12-", std::nullopt},
        {"dane500.dat.~qr12-x", std::nullopt},
        {"dane500.dat.~qr12b", 12, true},  // a replace's backup of the old content
        {"dane500.dat.~qr12-3b", 12, true},
        {"dane500.dat.~qr12bb", std::nullopt},
        {"dane500.dat.~qr-12", std::nullopt},
        {"dane5000.dat.~qr12", std::nullopt},  // another level's
        {"dane500.dat", std::nullopt},
        {"xdane500.dat.~qr12", std::nullopt},
    };
    for (const NameCase& row : table) {
        const std::optional<LeftoverFile> leftover = leftoverOf(row.entry, "dane500.dat");
        EXPECT_EQ(leftover.has_value(), row.processId.has_value()) << row.entry;
        if (leftover && row.processId) {
            EXPECT_EQ(leftover->name, row.entry);
            EXPECT_EQ(leftover->processId, *row.processId) << row.entry;
            EXPECT_EQ(leftover->backup, row.backup) << row.entry;
        }
    }
}

class LeftoverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        records_ = test::statusOneRecords(3);
        test::writeBytes(folder_.file("dane500.dat"), test::bytesOf(records_));
        // 111 has ended, 222 still runs.
        override_.calls().heldByWriter = [](const std::string& name, bool& held) {
            held = name.find("~qr222") != std::string::npos;
            return 0;
        };
    }
    void plant(const std::string& name) { test::writeBytes(folder_.file(name), {1, 2, 3}); }

    test::TempBankFolder folder_;
    test::FileCallsOverride override_;
    std::vector<QuestionRecord> records_;
};

// A backup of an ended rewrite beside the level file is what a replace that finished left:
// it goes with the temporary files.
TEST_F(LeftoverTest, ARestoreRemovesItsLevelsLeftoversOfEndedProcessesOnly) {
    const std::string own = "dane500.dat.~qr" + std::to_string(currentProcessId()) + "-9";
    for (const std::string name :
         {"dane500.dat.~qr111", "dane500.dat.~qr111-1", "dane500.dat.~qr222", "dane200.dat.~qr111",
          "dane500.dat.~qr111b", "dane500.dat.~qr222b", own.c_str()}) {
        plant(name);
    }
    RestoreLevel("500", folder_.path());

    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
    EXPECT_EQ(folder_.entries(),
              (std::set<std::string>{"dane500.dat", "dane500.dat.~qr222", "dane200.dat.~qr111",
                                     "dane500.dat.~qr222b", own}));
}

// Ended between the replace's two moves: the old questions are only in the backup.
TEST_F(LeftoverTest, WithoutTheLevelFileTheBackupOfAnEndedRewriteGoesBackAndIsRestored) {
    std::filesystem::remove(folder_.file("dane500.dat"));
    test::writeBytes(folder_.file("dane500.dat.~qr111b"), test::bytesOf(records_));
    plant("dane500.dat.~qr111");
    RestoreLevel("500", folder_.path());

    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
}

TEST_F(LeftoverTest, WithoutTheLevelFileOnlyOneBackupGoesBackAndTheOthersStay) {
    std::filesystem::remove(folder_.file("dane500.dat"));
    test::writeBytes(folder_.file("dane500.dat.~qr111b"), test::bytesOf(records_));
    plant("dane500.dat.~qr333b");
    plant("dane500.dat.~qr222b");  // its process still runs
    RestoreLevel("500", folder_.path());

    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
    EXPECT_EQ(folder_.entries(),
              (std::set<std::string>{"dane500.dat", "dane500.dat.~qr222b", "dane500.dat.~qr333b"}));
}

TEST_F(LeftoverTest, WritingGivenRecordsRemovesThemToo) {
    plant("dane500.dat.~qr111");
    writeLevelRecords("dane500.dat", records_, folder_.path());
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
}

TEST_F(LeftoverTest, AFailingRemovalDoesNotStopTheRestore) {
    plant("dane500.dat.~qr111");
    int removals = 0;
    override_.calls().remove = [&](const std::string& name) {
        ++removals;
        EXPECT_EQ(name, folder_.file("dane500.dat.~qr111"));
        return io_code::kAccessDenied;
    };
    RestoreLevel("500", folder_.path());
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
}

TEST_F(LeftoverTest, InspectionListsThemAsDamageAlsoBesideAMissingFile) {
    plant("dane500.dat.~qr222");
    plant("dane500.dat.~qr111-3");
    plant("dane500.dat.~qr111b");
    plant("dane300.dat.~qr111");
    const BankFileReport report = inspectBankFile(folder_.file("dane500.dat"));
    ASSERT_EQ(report.leftovers.size(), 3u);
    EXPECT_EQ(report.leftovers[0].name, "dane500.dat.~qr111-3");
    EXPECT_EQ(report.leftovers[0].processId, 111u);
    EXPECT_EQ(report.leftovers[1].name, "dane500.dat.~qr111b");
    EXPECT_TRUE(report.leftovers[1].backup);
    EXPECT_EQ(report.leftovers[2].name, "dane500.dat.~qr222");
    EXPECT_TRUE(report.damaged());

    const BankFileReport missing = inspectBankFile(folder_.file("dane300.dat"));
    EXPECT_FALSE(missing.exists);
    ASSERT_EQ(missing.leftovers.size(), 1u);
    EXPECT_TRUE(missing.damaged());
    EXPECT_FALSE(inspectBankFile(folder_.file("dane400.dat")).damaged());
}

// A writer's temporary file is held while its handle is open, whoever asks, and free after.
TEST(HeldByWriter, IsTrueWhileTheWritersHandleIsOpenOnly) {
    test::TempBankFolder folder;
    const FileCalls& calls = platformFileCalls();
    const std::string name = folder.file("dane500.dat.~qr1");
    FileHandle handle{};
    ASSERT_EQ(calls.createNew(name, handle), 0);
    bool held = false;
    EXPECT_EQ(calls.heldByWriter(name, held), 0);
    EXPECT_TRUE(held);
    ASSERT_EQ(calls.close(handle), 0);
    EXPECT_EQ(calls.heldByWriter(name, held), 0);
    EXPECT_FALSE(held);
    EXPECT_EQ(calls.heldByWriter(folder.file("dane500.dat.~qr2"), held), io_code::kFileNotFound);
}

}  // namespace
}  // namespace bank
