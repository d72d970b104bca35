// Which program file starts, what the system is asked for, and that every handle of a
// launch is released, also when the wait fails or is left by an exception.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "launcher_test_support.h"
#include "win32/utf16.h"

namespace thanks {
namespace {

using test::LauncherTest;

TEST_F(LauncherTest, APlantedProgramOfTheSameNameInTheCurrentDirectoryIsNotStarted) {
    const std::filesystem::path downloads = folder_.path() / L"Downloads";
    std::filesystem::create_directories(downloads);
    std::filesystem::copy_file(test::probeProgram(), downloads / L"zandor.exe");
    test::ScopedCurrentDirectory current(downloads);
    launcher_->setApplicationName("zandor.exe");
    launcher_->setParameters("http://offer.example");
    launcher_->Execute();

    ASSERT_EQ(launcher_->ResultCode(), -1);
    const std::optional<test::ProbeRecord> record = takeRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->modulePath, test::probeProgram().wstring());
    EXPECT_EQ(record->commandLine, L"zandor.exe http://offer.example");
    EXPECT_EQ(std::filesystem::path(record->currentDirectory), downloads);
}

TEST_F(LauncherTest, AProgramOnlyInTheCurrentDirectoryIsNotFound) {
    std::filesystem::copy_file(test::probeProgram(), folder_.path() / L"only-here.exe");
    test::ScopedCurrentDirectory current(folder_.path());
    for (const char* name : {"only-here.exe", "only-here"}) {
        launcher_->setApplicationName(name);
        launcher_->Execute();
        EXPECT_EQ(launcher_->ResultCode(), ERROR_FILE_NOT_FOUND) << name;
    }
    EXPECT_EQ(takeRecord(), std::nullopt);
}

TEST_F(LauncherTest, AProgramInAFolderWithNonAsciiCharactersStartsByItsFullPath) {
    const std::filesystem::path folder = folder_.path() / win32::toWide("Pobrane-żółć-ĄĘŚ");
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / win32::toWide("instalator-łódź.exe");
    std::filesystem::copy_file(test::probeProgram(), program);
    const std::string name = win32::toUtf8(program.wstring());
    setProbeExitCode(6);
    launcher_->setApplicationName(name);
    launcher_->setParameters("ąę");
    launcher_->Execute();

    ASSERT_EQ(launcher_->ResultCode(), -1);
    EXPECT_EQ(launcher_->ExitCode(), 6u);
    const std::optional<test::ProbeRecord> record = takeRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->modulePath, program.wstring());
    EXPECT_EQ(win32::toUtf8(record->commandLine), name + " ąę");
}

TEST_F(LauncherTest, ANonAsciiNameIsFoundOnAnAbsolutePathEntry) {
    const std::filesystem::path folder = folder_.path() / win32::toWide("narzędzia");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(test::probeProgram(), folder / win32::toWide("żółw.exe"));
    test::ScopedEnvironmentVariable path(L"PATH", folder.wstring());
    launcher_->setApplicationName("żółw");
    launcher_->Execute();

    ASSERT_EQ(launcher_->ResultCode(), -1);
    const std::optional<test::ProbeRecord> record = takeRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->modulePath, (folder / win32::toWide("żółw.exe")).wstring());
    EXPECT_EQ(win32::toUtf8(record->commandLine), "żółw ");
}

// The arguments of one call of CreateProcessW, as the launcher made it.
struct StartCall {
    std::optional<std::wstring> applicationName;
    std::wstring commandLine;
    bool processAttributes = true;
    bool threadAttributes = true;
    BOOL inheritHandles = TRUE;
    DWORD creationFlags = 1;
    bool environment = true;
    bool currentDirectory = true;
    STARTUPINFOW startup{};
};

class WatchedLauncherTest : public LauncherTest {
  protected:
    WatchedLauncherTest() {
        launcherSystem().createProcess =
            [this](LPCWSTR applicationName, LPWSTR commandLine,
                   LPSECURITY_ATTRIBUTES processAttributes, LPSECURITY_ATTRIBUTES threadAttributes,
                   BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                   LPCWSTR currentDirectory, LPSTARTUPINFOW startup,
                   LPPROCESS_INFORMATION started) {
                StartCall call;
                if (applicationName != nullptr) call.applicationName = applicationName;
                call.commandLine = commandLine;
                call.processAttributes = processAttributes != nullptr;
                call.threadAttributes = threadAttributes != nullptr;
                call.inheritHandles = inheritHandles;
                call.creationFlags = creationFlags;
                call.environment = environment != nullptr;
                call.currentDirectory = currentDirectory != nullptr;
                call.startup = *startup;
                calls_.push_back(call);
                // Last, so that the system's error code is the one the launcher reads.
                return real_.createProcess(applicationName, commandLine, processAttributes,
                                           threadAttributes, inheritHandles, creationFlags,
                                           environment, currentDirectory, startup, started);
            };
    }

    test::ScopedLauncherSystem restore_;
    LauncherSystem real_ = realLauncherSystem();
    std::vector<StartCall> calls_;
};

TEST_F(WatchedLauncherTest, AsksTheSystemForTheFoundFileWithTheCommandLineAndNothingElse) {
    launcher_->setApplicationName("zandor");
    launcher_->setParameters("http://offer.example");
    launcher_->setShowType(sstShowMinNoActive);
    launcher_->Execute();

    ASSERT_EQ(calls_.size(), 1u);
    const StartCall& call = calls_[0];
    EXPECT_EQ(call.applicationName, test::probeProgram().wstring());
    EXPECT_EQ(call.commandLine, L"zandor http://offer.example");
    EXPECT_FALSE(call.processAttributes);
    EXPECT_FALSE(call.threadAttributes);
    EXPECT_EQ(call.inheritHandles, FALSE);
    EXPECT_EQ(call.creationFlags, 0u);
    EXPECT_FALSE(call.environment);
    EXPECT_FALSE(call.currentDirectory);
    STARTUPINFOW expected{};
    expected.cb = sizeof expected;
    expected.dwFlags = STARTF_USESHOWWINDOW;
    expected.wShowWindow = SW_SHOWMINNOACTIVE;
    EXPECT_EQ(std::memcmp(&call.startup, &expected, sizeof expected), 0)
        << "every other field of the startup record is zero";
}

TEST_F(WatchedLauncherTest, LeavesANameWithAFolderPartToTheSystem) {
    const std::string path = win32::toUtf8(test::probeProgram().wstring());
    launcher_->setApplicationName(path);
    launcher_->Execute();

    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].applicationName, std::nullopt);
    EXPECT_EQ(calls_[0].commandLine, test::probeProgram().wstring() + L" ");
    EXPECT_EQ(launcher_->ResultCode(), -1);
}

TEST_F(WatchedLauncherTest, DoesNotAskTheSystemForANameThatIsNotFound) {
    for (const char* name : {"", "no-such-installer.exe"}) {
        launcher_->setApplicationName(name);
        launcher_->Execute();
        EXPECT_EQ(launcher_->ResultCode(), ERROR_FILE_NOT_FOUND) << name;
    }
    EXPECT_TRUE(calls_.empty());
}

TEST_F(LauncherTest, AFailedWaitGivesExitCodeZeroAndStillClosesAndPosts) {
    runProbeEndingWith(3);
    test::ScopedLauncherSystem restore;
    const std::size_t handlesBefore = test::openHandleCount();
    HANDLE waitedFor = nullptr;
    launcherSystem().waitForSingleObject = [&](HANDLE process, DWORD milliseconds) {
        EXPECT_EQ(milliseconds, INFINITE);
        // Let the probe end so that its handle could be waited for, then fail anyway.
        realLauncherSystem().waitForSingleObject(process, 10000);
        waitedFor = process;
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    };
    std::uint32_t seenExit = 12345;
    launcher_->AfterExecute = [&](gui::TObject*) { seenExit = launcher_->ExitCode(); };
    launcher_->Execute();

    EXPECT_NE(waitedFor, nullptr);
    EXPECT_EQ(launcher_->ResultCode(), -1);
    EXPECT_EQ(launcher_->ExitCode(), 0u);
    EXPECT_EQ(seenExit, 0u);
    const std::vector<MSG> messages = endMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].lParam, 0);
    EXPECT_EQ(test::openHandleCount(), handlesBefore);
}

TEST_F(LauncherTest, AnExceptionDuringTheWaitStillClosesTheProcessHandleAndPosts) {
    runProbeEndingWith(3);
    try {  // the first exception of the process sets up what unwinding needs, once
        throw std::runtime_error("first");
    } catch (const std::runtime_error&) {
    }
    test::ScopedLauncherSystem restore;
    const std::size_t handlesBefore = test::openHandleCount();
    launcherSystem().waitForSingleObject = [](HANDLE process, DWORD) -> DWORD {
        realLauncherSystem().waitForSingleObject(process, 10000);
        throw std::runtime_error("wait interrupted");
    };
    bool afterCalled = false;
    launcher_->AfterExecute = [&](gui::TObject*) { afterCalled = true; };

    EXPECT_THROW(launcher_->Execute(), std::runtime_error);

    EXPECT_FALSE(afterCalled);
    EXPECT_EQ(launcher_->ResultCode(), -1);
    const std::vector<MSG> messages = endMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].lParam, 3);
    EXPECT_EQ(test::openHandleCount(), handlesBefore);
}

TEST_F(LauncherTest, ManyLaunchesLeaveNoHandleOpen) {
    recordVariable_.set(std::nullopt);  // probes that run on their own need not write
    // One launch of each kind first: the system opens some handles of its own once.
    const auto launchEachKind = [this] {
        launcher_->setWait(true);
        launcher_->setApplicationName("zandor.exe");
        launcher_->Execute();
        EXPECT_EQ(launcher_->ResultCode(), -1);
        launcher_->setApplicationName("no-such-installer.exe");
        launcher_->Execute();
        launcher_->setApplicationName(win32::toUtf8((folder_.path() / L"missing.exe").wstring()));
        launcher_->Execute();
        launcher_->setWait(false);
        launcher_->setApplicationName("zandor.exe");
        launcher_->Execute();
        EXPECT_EQ(launcher_->ResultCode(), -1);
    };
    launchEachKind();
    endMessages();
    const std::size_t before = test::openHandleCount();
    ASSERT_GT(before, 0u);

    for (int round = 0; round < 10; ++round) launchEachKind();

    EXPECT_EQ(endMessages().size(), 20u);
    EXPECT_EQ(test::openHandleCount(), before);
}

}  // namespace
}  // namespace thanks
