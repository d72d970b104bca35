// What startForWindow starts again: only a start that Wine's loader refused, never a
// program's own abnormal end before its window. The program under test fails on its first
// start only, in the way that its working folder asks for (first_start_fails.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "desktop/running_program.h"
#include "desktop/unix_side.h"
#include "win32/utf16.h"
#include "win32/windows_api.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t linesOf(const fs::path& file) {
    const std::string text = contentOf(file);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A working folder of the test's own, and the retry log pointed there for its time: a planted
// retry is the test's, not one of the run's.
class StartForWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("start-for-window-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        retryLog_ = folder_ / "retries.log";
        wchar_t old[1024];
        const DWORD length = GetEnvironmentVariableW(L"QB_RETRY_LOG", old, 1024);
        if (length > 0 && length < 1024) oldRetryLog_ = old;
        SetEnvironmentVariableW(L"QB_RETRY_LOG",
                                win32::toWide(desktoptest::unixPath(retryLog_.wstring())).c_str());
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"QB_RETRY_LOG", oldRetryLog_ ? oldRetryLog_->c_str() : nullptr);
        program_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void plant(const std::vector<std::string>& names) {
        for (const std::string& name : names) std::ofstream(folder_ / name) << "";
    }

    HWND start() {
        return desktoptest::startForWindow(program_,
                                           desktoptest::windowsPath(FIRST_START_FAILS_EXE),
                                           folder_.wstring(), L"FirstStartWindow", L"", 20s);
    }

    fs::path folder_;
    fs::path retryLog_;
    std::optional<std::wstring> oldRetryLog_;
    std::optional<desktoptest::RunningProgram> program_;
};

TEST_F(StartForWindow, AProgramThatAbortsOnItsFirstStartIsNotStartedAgain) {
    plant({"abort", "window"});
    EXPECT_EQ(start(), nullptr) << "the abort was hidden by a second start";
    ASSERT_TRUE(program_.has_value());
    EXPECT_EQ(program_->state(), "it ended with code 0x3");
    EXPECT_EQ(linesOf(folder_ / "starts.txt"), 1u);
    EXPECT_FALSE(fs::exists(retryLog_)) << contentOf(retryLog_);
}

TEST_F(StartForWindow, AStartThatTheLoaderRefusedIsTriedAgainAndSaid) {
    plant({"refuse-dll", "window"});
    EXPECT_NE(start(), nullptr) << program_->state();
    EXPECT_TRUE(fs::exists(folder_ / "dll-refused"));
    // The refused start never reached the program's code; the second did.
    EXPECT_EQ(linesOf(folder_ / "starts.txt"), 1u);
    const std::string said = contentOf(retryLog_);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("0xc0000142"), std::string::npos) << said;
    EXPECT_NE(said.find("start 1 of 3, trying again"), std::string::npos) << said;
}

TEST_F(StartForWindow, AProgramThatRunsShowsItsWindowAtTheFirstStart) {
    plant({"window"});
    EXPECT_NE(start(), nullptr) << program_->state();
    EXPECT_EQ(linesOf(folder_ / "starts.txt"), 1u);
    EXPECT_FALSE(fs::exists(retryLog_)) << contentOf(retryLog_);
}

}  // namespace
