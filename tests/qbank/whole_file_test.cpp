// The output file of `-o`: written to a temporary file beside it, put in its place, and the
// temporary file removed only while the name still holds it.
#include "qbank/platform/user_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bank/files/file_calls.h"

namespace qbank {
namespace {

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WriteWholeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("qbank-whole-file-" + std::to_string(bank::currentProcessId()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    bank::ScopedFileCalls guard_;
    const bank::FileCalls& real_ = guard_.original();
};

// Another process may take the temporary name once the replace has freed it (a qbank with
// the same process id in another container, on a shared folder): that file is not ours.
TEST_F(WriteWholeFileTest, AFileThatTakesTheTemporaryNameAfterTheReplaceStays) {
    std::string temporary;
    bank::fileCalls().replace = [&](bank::FileHandle handle, const std::string& replacement,
                                    const std::string& replaced) {
        const int code = real_.replace(handle, replacement, replaced);
        temporary = replacement;
        std::ofstream(replacement, std::ios::binary) << "another process's";
        return code;
    };
    const std::filesystem::path output = folder_ / "level500.csv";
    EXPECT_EQ(writeWholeFile(output.string(), "new"), "");
    EXPECT_EQ(contentOf(output), "new");
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(contentOf(temporary), "another process's");
}

// A replace that does not apply (a link in the output's place) leaves the temporary file,
// still ours: it takes the output's name by a rename, and no temporary file is left.
TEST_F(WriteWholeFileTest, AnOutputTheReplaceDeclinesIsRenamedOverAndLeavesNoTemporaryFile) {
    std::ofstream(folder_ / "level500.csv", std::ios::binary) << "old and longer";
    bank::fileCalls().replace = [&](bank::FileHandle handle, const std::string&,
                                    const std::string&) {
        real_.close(handle);
        return bank::kReplaceNotApplicable;
    };
    EXPECT_EQ(writeWholeFile((folder_ / "level500.csv").string(), "new"), "");
    EXPECT_EQ(contentOf(folder_ / "level500.csv"), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1);
}

// A write beyond the process's file-size limit says so, in words to act on, and leaves the
// old output as it was.
TEST_F(WriteWholeFileTest, AFileSizeLimitIsNamed) {
    std::ofstream(folder_ / "level500.csv", std::ios::binary) << "old";
    bank::fileCalls().write = [](bank::FileHandle, const void*, std::size_t, std::size_t&) {
        return 223;  // what a write past RLIMIT_FSIZE (EFBIG) reports
    };

    const std::string failure = writeWholeFile((folder_ / "level500.csv").string(), "new");

    EXPECT_NE(failure.find("larger than the file size this process may write"), std::string::npos)
        << failure;
    EXPECT_EQ(contentOf(folder_ / "level500.csv"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace qbank
