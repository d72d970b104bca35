// qbank restore --all killed at random moments, as a power cut or a task manager would end
// it: every level's questions are left old or restored, never cut, and the next restore
// finishes the job and leaves no temporary file behind (only a backup of old questions that
// are nowhere else, which it names). A Windows replace moves the old file to a backup name
// before the new one takes its place; a kill between the two moves leaves the questions in
// that backup, and the next restore puts it back.
#include <chrono>
#include <filesystem>
#include <random>
#include <regex>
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

    // The level whose replace's backup is named `name` ("dane500.dat.~qr<id>b", "…-2b1"),
    // or nothing.
    std::string levelOfBackup(const std::string& name) const {
        for (const std::string& level : kPrizeLevels) {
            const std::string start = levelFile(level).filename().string() + ".~qr";
            const std::size_t b = name.find('b', start.size());
            if (name.starts_with(start) && b != std::string::npos &&
                name.find_first_not_of("0123456789-", start.size()) == b &&
                name.find_first_not_of("0123456789", b + 1) == std::string::npos) {
                return level;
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
        // A kill after a replace, before it deleted its backup, leaves the old questions in
        // that backup beside the new file. The restore dropped some of them, so they are
        // nowhere else: the backup stays, named in the report, for a person to delete.
        std::map<std::string, Bytes> stayed = bankSnapshot();
        for (const std::string& level : kPrizeLevels) {
            stayed.erase(levelFile(level).filename().string());
        }
        // The history keeps whole files only: each level's old or restored questions (a kill
        // during a copy may leave the copy's temporary file, which the history never lists).
        const std::regex kept(
            R"(\.qbank-history/[0-9]{6,}-[0-9]{8}T[0-9]{6}Z-dane([0-9]+)-restore\.dat)");
        for (auto file = stayed.begin(); file != stayed.end();) {
            std::smatch found;
            if (!file->first.starts_with(".qbank-history")) {
                ++file;
                continue;
            }
            if (std::regex_match(file->first, found, kept)) {
                const std::string level = found[1].str();
                EXPECT_TRUE(file->second == original_[level] || file->second == restored_[level])
                    << file->first << " is cut: " << file->second.size() << " bytes";
            }
            file = stayed.erase(file);
        }
        std::filesystem::remove_all(folder_.bank() / ".qbank-history");
        for (const auto& [name, bytes] : stayed) {
            const std::string level = levelOfBackup(name);
            EXPECT_TRUE(!level.empty() && bytes == original_[level])
                << name << " stayed, " << bytes.size() << " bytes";
            EXPECT_THAT(next.out, ::testing::HasSubstr("left " + name)) << name;
            std::filesystem::remove(folder_.bank() / name);
        }
    }
}

}  // namespace
}  // namespace qbank::test
