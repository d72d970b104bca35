// qbank restore --all killed at random moments, as a power cut or a task manager would end
// it: every level's questions are left old or restored, never cut, and the next restore
// finishes the job and leaves no temporary file behind. A Windows replace moves the old file
// to a backup name before the new one takes its place; a kill between the two moves leaves
// the questions in that backup, and the next restore puts it back.
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "qbank_test.h"

namespace qbank::test {
namespace {

class KillTest : public QbankTest {
  protected:
    // Every level with enough records that a restore of all takes a while.
    void writeBank() {
        for (const std::string& level : kPrizeLevels) {
            std::vector<FixtureRecord> records;
            for (std::uint32_t i = 1; i <= 1500; ++i) {
                records.push_back(FixtureRecord(i % 5 == 0 ? 2 : 1, i, 0).question(level));
            }
            original_[level] = bankBytes(records);
            Bytes kept;
            for (const FixtureRecord& record : records) {
                if (record.bytes()[0] == 1) {
                    kept.insert(kept.end(), record.bytes().begin(), record.bytes().end());
                    kept[kept.size() - FixtureRecord::kSize + 266] = 1;
                }
            }
            restored_[level] = kept;
            writeLevel(level, original_[level]);
        }
    }

    // The level's questions: its file, or when there is none, the replace's backup of it.
    Bytes questionsOf(const std::string& level) const {
        if (std::filesystem::exists(levelFile(level))) {
            return readBytes(levelFile(level));
        }
        const std::string backupStart = levelFile(level).filename().string() + ".~qr";
        for (const auto& [name, bytes] : bankSnapshot()) {
            if (name.starts_with(backupStart) && name.ends_with('b')) {
                return bytes;
            }
        }
        return {};
    }

    std::map<std::string, Bytes> original_;
    std::map<std::string, Bytes> restored_;
};

TEST_F(KillTest, EveryFileIsOldOrRestoredAndTheNextRestoreFinishesTheJob) {
    // How long a whole run takes here, start-up included.
    writeBank();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run({"restore", "--all"}).exitStatus, 0);
    const auto whole = std::chrono::steady_clock::now() - start;

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
    for (int attempt = 0; attempt < 4; ++attempt) {
        const auto delay = std::chrono::microseconds(moment(random));
        SCOPED_TRACE(
            "killed after " + std::to_string(delay.count()) + " us of " +
            std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(whole).count()));
        writeBank();
        {
            RunningQbank restore({"restore", "--all"}, folder_.bank());
            std::this_thread::sleep_for(delay);
            restore.kill();
        }
        for (const std::string& level : kPrizeLevels) {
            const Bytes now = questionsOf(level);
            EXPECT_TRUE(now == original_[level] || now == restored_[level])
                << "level " << level << " is cut: " << now.size() << " bytes";
        }

        const ProgramRun next = run({"restore", "--all"});
        EXPECT_EQ(next.exitStatus, 0) << next.err;
        for (const std::string& level : kPrizeLevels) {
            EXPECT_EQ(readBytes(levelFile(level)), restored_[level]) << level;
        }
        EXPECT_EQ(bankSnapshot().size(), kPrizeLevels.size()) << "a temporary file stayed";
    }
}

}  // namespace
}  // namespace qbank::test
