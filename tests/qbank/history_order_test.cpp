// The history's order, kept by the history itself: files kept while the clock jumps back go
// after those kept before, numbers are claimed so that no two writers take one, and a killed
// writer's claim does not stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "bank/files/file_calls.h"
#include "qbank/levels/level_history.h"

namespace qbank {
namespace {

class HistoryOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bank_ = std::filesystem::temp_directory_path() /
                ("qbank-history-order-" + std::to_string(bank::currentProcessId()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(bank_);
        std::filesystem::create_directories(bank_ / ".qbank-history");
    }
    void TearDown() override { std::filesystem::remove_all(bank_); }

    std::string bankFolder() const { return bank_.string(); }
    std::filesystem::path history() const { return bank_ / ".qbank-history"; }

    void plant(const std::string& name, const std::string& content = {}) const {
        std::ofstream(history() / name, std::ios::binary) << content;
    }

    // Keeps a file of one record whose first byte tells it apart, with the clock at `time`.
    std::string keepAt(const std::string& time, std::uint8_t mark) const {
        bank::QuestionRecord record;
        record.bytes()[0] = mark;
        const KeptCopy kept =
            keepInHistory(bankFolder(), "500", "import", std::span(&record, 1), time);
        EXPECT_TRUE(kept.kept) << kept.reason;
        return kept.id;
    }

    std::vector<std::string> idsInOrder() const {
        std::vector<std::string> ids;
        for (const HistoryEntry& entry : listHistory(bankFolder(), "500")) {
            ids.push_back(entry.id);
        }
        return ids;
    }

    std::vector<std::string> namesInFolder() const {
        std::vector<std::string> names;
        for (const auto& file : std::filesystem::directory_iterator(history())) {
            names.push_back(file.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path bank_;
};

TEST_F(HistoryOrderTest, FilesKeptWhileTheClockJumpsBackGoInTheOrderTheyWereMade) {
    // Kept by an earlier qbank while the clock was set far ahead.
    plant("20991231T235959Z-dane500-import.dat");
    std::vector<std::string> made{"20991231T235959Z-dane500-import"};
    for (const char* time :
         {"20270105T004147Z", "20260101T000000Z", "20260101T000000Z", "20250601T120000Z"}) {
        made.push_back(keepAt(time, static_cast<std::uint8_t>(made.size())));
    }

    EXPECT_EQ(made[1], "000001-20270105T004147Z-dane500-import");
    EXPECT_EQ(made[4], "000004-20250601T120000Z-dane500-import");
    EXPECT_EQ(idsInOrder(), made);
    // The numbered names sort as the history goes; no claim file stays.
    EXPECT_EQ(namesInFolder(),
              (std::vector<std::string>{made[1] + ".dat", made[2] + ".dat", made[3] + ".dat",
                                        made[4] + ".dat", made[0] + ".dat"}));
}

TEST_F(HistoryOrderTest, TheNumberFollowsTheHighestOfTheFolderWhateverItsLevel) {
    plant("000041-20300101T000000Z-dane100-restore.dat");
    plant("000007-20200101T000000Z-dane500-import.dat");

    EXPECT_EQ(keepAt("20200101T000000Z", 1), "000042-20200101T000000Z-dane500-import");
    EXPECT_EQ(keepAt("20200101T000000Z", 2), "000043-20200101T000000Z-dane500-import");
}

TEST_F(HistoryOrderTest, ALiveWritersClaimIsPassedOverAndAKilledWritersRemoved) {
    bank::FileHandle live{};
    ASSERT_EQ(bank::fileCalls().createNew((history() / "000001.claim").string(), live), 0);
    plant("000002.claim");                 // a killed writer's: no one holds it
    plant("000009.claim", "not a claim");  // holds something: it is not ours to remove

    const std::string id = keepAt("20260101T000000Z", 1);
    bank::fileCalls().close(live);

    EXPECT_EQ(id, "000002-20260101T000000Z-dane500-import");
    EXPECT_EQ(namesInFolder(),
              (std::vector<std::string>{
                  "000001.claim", "000002-20260101T000000Z-dane500-import.dat", "000009.claim"}));
}

}  // namespace
}  // namespace qbank
