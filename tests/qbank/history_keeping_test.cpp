// A full disk under the history: the copy or the level's file cannot be written, and the import
// says so in the same words on every platform, replaces nothing and leaves no kept file. The
// disk fills through the file call table (bank/file_calls.h), over the real file system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "bank/files/file_calls.h"
#include "qbank/commands/import_command.h"
#include "qbank/text/text_out.h"

namespace qbank {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class FullDiskTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("qbank-full-disk-" + std::to_string(seed()));
        fs::create_directories(folder_ / "bank");
        std::string record(280, '\0');
        record[0] = 1;
        record[4] = 7;
        std::ofstream(folder_ / "bank" / "dane500.dat", std::ios::binary) << record << record;
        std::ofstream(folder_ / "in.csv", std::ios::binary)
            << "status,number,question,answer1,answer2,answer3,answer4,extra,available,raw\r\n"
               "1,9,Nowe?,,,,,0,0,\r\n";
        saved_ = bank::fileCalls();
    }
    void TearDown() override {
        bank::fileCalls() = saved_;
        fs::remove_all(folder_);
    }

    // Every write to a new file whose name is in the history (or, when `history` is false,
    // outside it) fails as a full disk does.
    void fillTheDiskFor(bool history) {
        bank::FileCalls& calls = bank::fileCalls();
        calls.createNew = [this, history](const std::string& name, bank::FileHandle& handle) {
            const int code = saved_.createNew(name, handle);
            if (code == 0 && (name.find(".qbank-history") != std::string::npos) == history) {
                full_.insert(handle);
            }
            return code;
        };
        calls.write = [this](bank::FileHandle handle, const void* buffer, std::size_t count,
                             std::size_t& done) {
            done = 0;
            return full_.contains(handle) ? 112 : saved_.write(handle, buffer, count, done);
        };
        calls.close = [this](bank::FileHandle handle) {
            full_.erase(handle);
            return saved_.close(handle);
        };
    }

    fs::path folder_;
    bank::FileCalls saved_;
    std::set<bank::FileHandle> full_;
};

TEST_P(FullDiskTest, ImportReplacesNothingAndKeepsNoCopy) {
    const bool historyFull = GetParam();
    const std::string before = readAll(folder_ / "bank" / "dane500.dat");
    fillTheDiskFor(historyFull);
    ImportOptions options;
    options.level = "500";
    options.file = (folder_ / "in.csv").string();
    options.folder = (folder_ / "bank").string();
    TextOut out;
    TextOut err;

    const int status = runImport(options, out, err);

    EXPECT_EQ(status, 1) << out.text();
    EXPECT_NE(err.text().find("no space left on the disk"), std::string::npos) << err.text();
    EXPECT_NE(err.text().find("nothing imported"), std::string::npos) << err.text();
    EXPECT_EQ(readAll(folder_ / "bank" / "dane500.dat"), before);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_ / "bank" / ".qbank-history")) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "bank"), {}), 2)
        << "a temporary file stayed beside the level";
}

TEST_F(FullDiskTest, TheHistoryFolderIsMadeThroughTheCallTable) {
    // A bank's folder that takes no new folder: the import goes on without a copy and says
    // why. Made past the table, the folder would be there and the copy kept in it.
    std::vector<std::string> asked;
    bank::fileCalls().makeFolder = [&asked](const std::string& name) {
        asked.push_back(name);
        return 5;  // access denied
    };
    ImportOptions options;
    options.level = "500";
    options.file = (folder_ / "in.csv").string();
    options.folder = (folder_ / "bank").string();
    TextOut out;
    TextOut err;

    const int status = runImport(options, out, err);

    EXPECT_EQ(status, 0) << err.text();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_NE(asked[0].find(".qbank-history"), std::string::npos) << asked[0];
    EXPECT_FALSE(fs::exists(folder_ / "bank" / ".qbank-history"));
    EXPECT_NE(out.text().find("no history was kept"), std::string::npos) << out.text();
}

INSTANTIATE_TEST_SUITE_P(Writes, FullDiskTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& written) {
                             return written.param ? "TheCopyForTheHistory" : "TheLevelsFile";
                         });

}  // namespace
}  // namespace qbank
