/*
 * Drives RestoreAllLevels over a folder with one small file for each amount in PrizeLevels.
 * writeBank makes the files and keeps, for each amount, the bytes before the restore and the bytes
 * expected after it. The tests compare the files with these two maps, from inside the callback as
 * well as after the run, to check the order of the levels, the moment of each callback and the
 * stop at a missing file.
 */
#include <gtest/gtest.h>

#include <map>

#include "bank/base/in_out_error.h"
#include "bank/records/prize_levels.h"
#include "bank/restore.h"
#include "test_support.h"

namespace bank {
namespace {

using test::ByteVector;

class RestoreAllLevelsTest : public ::testing::Test {
  protected:
    // Writes a small bank for every level except `missing`: a mix of kept and dropped records.
    void writeBank(std::uint32_t missing) {
        for (const std::uint32_t amount : PrizeLevels) {
            if (amount == missing) {
                continue;
            }
            std::vector<QuestionRecord> records;
            for (std::uint8_t i = 0; i < 4; ++i) {
                // Status is 5 for i = 2 and 1 otherwise, so three of the four records are kept.
                // The last argument varies the content by level: 3 to 6 for amount 100, 6 to 9 for
                // 200.
                records.push_back(test::distinctRecord(i % 3 == 2 ? 5 : 1, 0,
                                                       static_cast<std::uint8_t>(amount % 97 + i)));
            }
            const std::string name = fileName(amount);
            original_[amount] = test::bytesOf(records);
            restored_[amount] = test::restoredBytes(records);
            test::writeBytes(name, original_[amount]);
        }
    }

    std::string fileName(std::uint32_t amount) const {
        return folder_.file("dane" + std::to_string(amount) + ".dat");
    }

    test::TempBankFolder folder_;
    std::map<std::uint32_t, ByteVector> original_;
    std::map<std::uint32_t, ByteVector> restored_;
};

TEST_F(RestoreAllLevelsTest, RestoresEveryLevelInOrderAndAnnouncesEachWhenItsFileIsDone) {
    // No level has the amount 0, so nothing is skipped and all 15 files are written.
    writeBank(0);
    // Counts the callbacks and is also the index of the level just finished, so it is raised only
    // at the end of the callback.
    std::size_t announced = 0;
    RestoreAllLevels(
        [&] {
            // Level `announced` is rewritten; the next one has not been touched yet.
            const std::uint32_t done = PrizeLevels[announced];
            EXPECT_EQ(test::readBytes(fileName(done)), restored_[done]) << done;
            if (announced + 1 < PrizeLevels.size()) {
                const std::uint32_t next = PrizeLevels[announced + 1];
                EXPECT_EQ(test::readBytes(fileName(next)), original_[next]) << next;
            }
            ++announced;
        },
        folder_.path());
    EXPECT_EQ(announced, 15u);
    for (const std::uint32_t amount : PrizeLevels) {
        EXPECT_EQ(test::readBytes(fileName(amount)), restored_[amount]) << amount;
    }
    EXPECT_EQ(folder_.entries().size(), 15u);
}

TEST_F(RestoreAllLevelsTest, StopsAtAMissingLevelAfterTheLevelsBeforeIt) {
    writeBank(4000);
    int announced = 0;
    try {
        RestoreAllLevels([&] { ++announced; }, folder_.path());
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), io_code::kFileNotFound);
        EXPECT_STREQ(error.what(), "File not found");
    }
    EXPECT_EQ(announced, 6);
    for (const std::uint32_t amount : PrizeLevels) {
        if (amount == 4000) {
            continue;
        }
        // Levels before the missing one stay restored, as nothing is rolled back, and later ones
        // are never reached. Comparing amounts works because PrizeLevels is in rising order.
        const ByteVector& expected = amount < 4000 ? restored_[amount] : original_[amount];
        EXPECT_EQ(test::readBytes(fileName(amount)), expected) << amount;
    }
    EXPECT_EQ(folder_.entries().size(), 14u);
}

TEST_F(RestoreAllLevelsTest, TheFirstLevelIsTheSameFileAsTheLevelTextOneHundred) {
    writeBank(200);
    RestoreLevel("100", folder_.path());
    const ByteVector once = test::readBytes(folder_.file("dane100.dat"));
    // Level 100 is finished before the missing 200 raises the error, so this also shows that a
    // null callback is accepted.
    EXPECT_THROW(RestoreAllLevels(nullptr, folder_.path()), EInOutError);
    EXPECT_EQ(test::readBytes(folder_.file("dane100.dat")), once);
    EXPECT_EQ(once, restored_[100]);
}

}  // namespace
}  // namespace bank
