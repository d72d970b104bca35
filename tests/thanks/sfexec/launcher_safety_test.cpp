// Which program file starts, what the system is asked for, and that every handle of a
// launch is released, also when the wait fails or is left by an exception.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "launcher_test_support.h"
#include "released_memory.h"
#include "win32/utf16.h"

namespace thanks {
namespace {

using test::LauncherTest;

// The planted file is a copy of the probe and would behave the same, so the module path in the
// record is what tells which of the two ran. The record also shows that the started program still
// inherits the Downloads folder as its working folder, though the search passed it over.
TEST_F(LauncherTest, APlantedProgramOfTheSameNameInTheCurrentDirectoryIsNotStarted) {
    const std::filesystem::path downloads = folder_.path() / L"Downloads";
    std::filesystem::create_directories(downloads);
    std::filesystem::copy_file(test::probeProgram(), downloads / L"zandor.exe");
    test::ScopedCurrentDirectory current(downloads);
    launcher_->setApplicationName("zandor.exe");
    launcher_->setParameters("http://offer.example");
    launcher_->Execute();

    ASSERT_EQ(launcher_->ResultCode(), -1);
    // Comes after the ResultCode check: -1 means the program started, and with Wait on it has
    // ended by now, so its record is complete.
    const std::optional<test::ProbeRecord> record = takeRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->modulePath, test::probeProgram().wstring());
    EXPECT_EQ(record->commandLine, L"zandor.exe http://offer.example");
    EXPECT_EQ(std::filesystem::path(record->currentDirectory), downloads);
}

TEST_F(LauncherTest, AProgramOnlyInTheCurrentDirectoryIsNotFound) {
    std::filesystem::copy_file(test::probeProgram(), folder_.path() / L"only-here.exe");
    test::ScopedCurrentDirectory current(folder_.path());
    // The second name has no extension, to show that the search which adds ".exe" leaves out the
    // current directory as well.
    for (const char* name : {"only-here.exe", "only-here"}) {
        launcher_->setApplicationName(name);
        launcher_->Execute();
        EXPECT_EQ(launcher_->ResultCode(), ERROR_FILE_NOT_FOUND) << name;
    }
    // Checks the same from the other side: a probe that had run would have left its record,
    // whatever code the launcher reports.
    EXPECT_EQ(takeRecord(), std::nullopt);
}

// The name enters as UTF-8 and must reach the system as UTF-16. The letters are not all in one
// Western code page, so a conversion through such a page would lose some and the file would not be
// found.
TEST_F(LauncherTest, AProgramInAFolderWithNonAsciiCharactersStartsByItsFullPath) {
    const std::filesystem::path folder = folder_.path() / win32::toWide("Pobrane-żółć-ĄĘŚ");
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / win32::toWide("instalator-łódź.exe");
    std::filesystem::copy_file(test::probeProgram(), program);
    const std::string name = win32::toUtf8(program.wstring());
    // An unusual exit code shows that it was this copy of the probe that was waited for.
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
    // PATH holds just this one folder for the test, so the program can be found there and through
    // no other entry.
    test::ScopedEnvironmentVariable path(L"PATH", folder.wstring());
    launcher_->setApplicationName("żółw");
    launcher_->Execute();

    ASSERT_EQ(launcher_->ResultCode(), -1);
    const std::optional<test::ProbeRecord> record = takeRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->modulePath, (folder / win32::toWide("żółw.exe")).wstring());
    // The command line keeps the name as it was set, without the ".exe" the search added, and the
    // separating blank stays even with no parameters.
    EXPECT_EQ(win32::toUtf8(record->commandLine), "żółw ");
}

// The arguments of one call of CreateProcessW, as the launcher made it.
struct StartCall {
    // Empty for a null pointer, so that null and an empty name can be told apart.
    std::optional<std::wstring> applicationName;
    std::wstring commandLine;
    // The starting values here and below are the opposite of what the test expects (true, TRUE,
    // 1), so a field that was never filled in fails the comparison.
    bool processAttributes = true;
    bool threadAttributes = true;
    BOOL inheritHandles = TRUE;
    DWORD creationFlags = 1;
    bool environment = true;
    bool currentDirectory = true;
    STARTUPINFOW startup{};
};

// Puts a recorder in front of CreateProcessW. Each call is noted in calls_ and then passed on to
// the real function, so programs still start and fail as they otherwise would.
class WatchedLauncherTest : public LauncherTest {
  protected:
    WatchedLauncherTest() {
        launcherSystem().createProcess =
            [this](LPCWSTR applicationName, LPWSTR commandLine,
                   LPSECURITY_ATTRIBUTES processAttributes, LPSECURITY_ATTRIBUTES threadAttributes,
                   BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                   LPCWSTR currentDirectory, LPSTARTUPINFOW startup,
                   LPPROCESS_INFORMATION started) {
                // Marks the launcher's own buffer, so that watchedBlockReleased can tell later
                // whether it was freed.
                test::watchBlock(commandLine);
                StartCall call;
                if (applicationName != nullptr) call.applicationName = applicationName;
                // Copied before the real call, because CreateProcessW may write into the command
                // line buffer it is given.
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
    // A copy of the real functions, which the recorder calls; going through launcherSystem() there
    // would make it call itself without end.
    LauncherSystem real_ = realLauncherSystem();
    std::vector<StartCall> calls_;
};

TEST_F(WatchedLauncherTest, AsksTheSystemForTheFoundFileWithTheCommandLineAndNothingElse) {
    launcher_->setApplicationName("zandor");
    launcher_->setParameters("http://offer.example");
    launcher_->setShowType(sstShowMinNoActive);
    launcher_->Execute();

    // Exactly one call: the launcher finds the file first and does not try several candidates on
    // the system.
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
    // Comparing the whole record against one with just these three fields set also catches a stray
    // title, desktop, position or standard handle.
    STARTUPINFOW expected{};
    expected.cb = sizeof expected;
    expected.dwFlags = STARTF_USESHOWWINDOW;
    expected.wShowWindow = SW_SHOWMINNOACTIVE;
    EXPECT_EQ(std::memcmp(&call.startup, &expected, sizeof expected), 0)
        << "every other field of the startup record is zero";
}

// The file passed to the system and the text on the command line are separate. For a name ending
// in "/./zandor" the file is the normal full path with ".exe", while the command line repeats the
// name exactly as set, plus one blank.
TEST_F(WatchedLauncherTest, AsksForANameWithAFolderPartByItsFullPathKeepingTheCommandLine) {
    const std::wstring full = test::probeProgram().wstring();
    const std::filesystem::path folder = test::probeProgram().parent_path();
    // Forward slashes and a "." part: the system is still given the file's normal form.
    const std::wstring roundabout = folder.wstring() + L"/./zandor";
    for (const std::wstring& name : {full, roundabout}) {
        // Without this the second name would find two calls and fail the count below.
        calls_.clear();
        launcher_->setApplicationName(win32::toUtf8(name));
        launcher_->Execute();

        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].applicationName, full);
        EXPECT_EQ(calls_[0].commandLine, name + L" ");
        EXPECT_EQ(launcher_->ResultCode(), -1);
    }
}

// Covers both ways out of a start. notes.txt exists, so the launcher does get as far as asking the
// system, which then refuses it; the count of one call below holds for both names.
TEST_F(WatchedLauncherTest, ReleasesTheCommandLineBeforeAfterExecute) {
    std::ofstream(folder_.path() / L"notes.txt") << "not a program";
    const std::string notAProgram = win32::toUtf8((folder_.path() / L"notes.txt").wstring());
    for (const std::string& name : {std::string("zandor.exe"), notAProgram}) {
        calls_.clear();
        // Stays empty if AfterExecute never runs, which is a different failure from running before
        // the buffer was released.
        std::optional<bool> releasedBeforeAfter;
        launcher_->AfterExecute = [&](gui::TObject*) {
            releasedBeforeAfter = test::watchedBlockReleased();
        };
        launcher_->setApplicationName(name);
        // Long enough to need a heap block of its own. A short text may lie inside the string
        // object, where there is no block whose release could be seen.
        launcher_->setParameters("http://offer.example/a-parameter-too-long-for-the-string-itself");
        launcher_->Execute();

        ASSERT_EQ(calls_.size(), 1u) << name;
        ASSERT_TRUE(releasedBeforeAfter.has_value()) << name;
        EXPECT_TRUE(*releasedBeforeAfter) << name;
    }
}

// The launcher's own folder with a sub-folder of the test's, removed at the end.
class ProgramSubFolder {
  public:
    // The process id in the name keeps two test runs from the same folder from using, and
    // removing, each other's sub-folder.
    ProgramSubFolder()
        : path_(test::testProgramFolder() /
                (L"sfexec-sub-" + std::to_wstring(GetCurrentProcessId()))) {
        std::filesystem::create_directories(path_);
    }
    // Not copyable, since the first copy destroyed would remove the folder while the other still
    // names it.
    ProgramSubFolder(const ProgramSubFolder&) = delete;
    ProgramSubFolder& operator=(const ProgramSubFolder&) = delete;
    ~ProgramSubFolder() {
        // The overload with an error code does not throw for file system errors; an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

TEST_F(LauncherTest, ARelativeFolderPartCountsFromTheProgramsFolderNeverTheCurrentDirectory) {
    const ProgramSubFolder beside;
    const std::filesystem::path besideProgram = beside.path() / L"zandor.exe";
    std::filesystem::copy_file(test::probeProgram(), besideProgram);
    // The same relative name in the current directory holds a planted program.
    const std::wstring sub = beside.path().filename().wstring();
    std::filesystem::create_directories(folder_.path() / sub);
    std::filesystem::copy_file(test::probeProgram(), folder_.path() / sub / L"zandor.exe");
    test::ScopedCurrentDirectory current(folder_.path());

    // Three spellings of one file: plain, with a leading ".\" and no extension, and with a forward
    // slash. All must lead to the copy beside the test program, and each must appear unchanged on
    // its command line.
    for (const std::wstring& name :
         {sub + L"\\zandor.exe", L".\\" + sub + L"\\zandor", sub + L"/zandor.exe"}) {
        launcher_->setApplicationName(win32::toUtf8(name));
        launcher_->setParameters("p");
        launcher_->Execute();

        ASSERT_EQ(launcher_->ResultCode(), -1) << win32::toUtf8(name);
        const std::optional<test::ProbeRecord> record = takeRecord();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->modulePath, besideProgram.wstring());
        EXPECT_EQ(record->commandLine, name + L" p");
    }
    // Takes the end messages of the three waited launches off the queue, so they are not left for
    // whatever reads it next.
    endMessages();
}

// For an unquoted command line with no separate file name, CreateProcessW tries the text up to
// each blank in turn, so "...\Program" would run Program.exe. The launcher leaves the path
// unquoted but names the file separately, and the module path shows that this decides.
TEST_F(LauncherTest, AFolderWithABlankDoesNotStartAProgramNamedAfterItsFirstWord) {
    const std::filesystem::path folder = folder_.path() / L"Program Files" / L"x";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(test::probeProgram(), folder / L"zandor.exe");
    // What the system would try first for the unquoted command line.
    std::filesystem::copy_file(test::probeProgram(), folder_.path() / L"Program.exe");
    const std::wstring name = (folder / L"zandor.exe").wstring();
    launcher_->setApplicationName(win32::toUtf8(name));
    launcher_->setParameters("http://offer.example");
    launcher_->Execute();

    ASSERT_EQ(launcher_->ResultCode(), -1);
    const std::optional<test::ProbeRecord> record = takeRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->modulePath, name);
    EXPECT_EQ(record->commandLine, name + L" http://offer.example");
    endMessages();
}

TEST_F(LauncherTest, ANameOnAnotherDrivesCurrentFolderIsNotStarted) {
    // The test program is on one drive; "Q:x" would depend on Q:'s current folder.
    const wchar_t drive = test::testProgramFolder().wstring().at(0) == L'Q' ? L'R' : L'Q';
    launcher_->setApplicationName(win32::toUtf8(std::wstring{drive, L':'} + L"zandor.exe"));
    bool afterCalled = false;
    launcher_->AfterExecute = [&](gui::TObject*) { afterCalled = true; };
    launcher_->Execute();

    // The name has a drive but no root, so it gets the path code and not the file-not-found code
    // of a name that was searched for in vain.
    EXPECT_EQ(launcher_->ResultCode(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(afterCalled);
    EXPECT_EQ(takeRecord(), std::nullopt);
}

TEST_F(LauncherTest, TheFormsWindowIsTakenOnlyToPostTheEndMessage) {
    // The premise of the test: the form starts without a window. Handle() would make one, so it
    // must not be called before the launch.
    ASSERT_FALSE(form_.handleAllocated());
    test::ScopedLauncherSystem restore;
    std::optional<bool> windowDuringWait;
    launcherSystem().waitForProcess = [&](HANDLE process, DWORD milliseconds) {
        // handleAllocated only asks and does not make a window, so looking during the wait does
        // not disturb what is being checked.
        windowDuringWait = form_.handleAllocated();
        return realLauncherSystem().waitForProcess(process, milliseconds);
    };
    setProbeExitCode(4);
    launcher_->setApplicationName("zandor.exe");
    launcher_->Execute();

    ASSERT_EQ(launcher_->ResultCode(), -1);
    ASSERT_TRUE(windowDuringWait.has_value());
    EXPECT_FALSE(*windowDuringWait);
    const std::vector<MSG> messages = endMessages();
    // By now the window exists, made for the post after the wait. The message carries the exit
    // code 4 in lParam.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].hwnd, form_.Handle());
    EXPECT_EQ(messages[0].lParam, 4);
}

TEST_F(LauncherTest, TheEndMessageDoesNotMakeAgainAFormWhoseWindowWasDestroyed) {
    // Handle() makes the window and DestroyWindow takes it away again, which leaves a form that
    // had a window and lost it, unlike one that never had any.
    ASSERT_TRUE(DestroyWindow(form_.Handle()));
    ASSERT_FALSE(form_.handleAllocated());
    setProbeExitCode(4);
    launcher_->setApplicationName("zandor.exe");
    launcher_->Execute();

    ASSERT_EQ(launcher_->ResultCode(), -1);
    EXPECT_EQ(launcher_->ExitCode(), 4u);
    EXPECT_FALSE(form_.handleAllocated()) << "the closed form came back for the end message";
    MSG message{};
    // A null window makes PeekMessageW look at every window of this thread and at messages posted
    // to the thread itself, so an end message without a window would be found too.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_APPEXECDONE, WM_APPEXECDONE, PM_REMOVE));
}

// The empty name and the unknown one end in the search, with the code set by the launcher itself,
// so the recorder must see no call at all.
TEST_F(WatchedLauncherTest, DoesNotAskTheSystemForANameThatIsNotFound) {
    for (const char* name : {"", "no-such-installer.exe"}) {
        launcher_->setApplicationName(name);
        launcher_->Execute();
        EXPECT_EQ(launcher_->ResultCode(), ERROR_FILE_NOT_FOUND) << name;
    }
    EXPECT_TRUE(calls_.empty());
}

TEST_F(LauncherTest, AFailedWaitGivesExitCodeZeroAndStillClosesAndPosts) {
    // Leaves ExitCode at 3 from an earlier launch, so the 0 expected below can come only from the
    // failed wait.
    runProbeEndingWith(3);
    test::ScopedLauncherSystem restore;
    // Taken after that first launch, so handles the system opens once for itself are already in
    // the count.
    const std::size_t handlesBefore = test::openHandleCount();
    HANDLE waitedFor = nullptr;
    launcherSystem().waitForProcess = [&](HANDLE process, DWORD milliseconds) {
        EXPECT_EQ(milliseconds, INFINITE);
        // Let the probe end so that its handle could be waited for, then fail anyway.
        realLauncherSystem().waitForProcess(process, 10000);
        waitedFor = process;
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    };
    // A value that neither launch can produce, so a handler that was never called is noticed.
    std::uint32_t seenExit = 12345;
    launcher_->AfterExecute = [&](gui::TObject*) { seenExit = launcher_->ExitCode(); };
    launcher_->Execute();

    EXPECT_NE(waitedFor, nullptr);
    EXPECT_EQ(launcher_->ResultCode(), -1);
    EXPECT_EQ(launcher_->ExitCode(), 0u);
    EXPECT_EQ(seenExit, 0u);
    const std::vector<MSG> messages = endMessages();
    ASSERT_EQ(messages.size(), 1u);
    // The message agrees with the property: both carry 0, not the 3 of the earlier launch.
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
    launcherSystem().waitForProcess = [](HANDLE process, DWORD) -> DWORD {
        // Lets the probe end before throwing, so no running process is left behind by the test.
        realLauncherSystem().waitForProcess(process, 10000);
        throw std::runtime_error("wait interrupted");
    };
    bool afterCalled = false;
    launcher_->AfterExecute = [&](gui::TObject*) { afterCalled = true; };

    EXPECT_THROW(launcher_->Execute(), std::runtime_error);

    // The exception leaves Execute before the AfterExecute event, but ResultCode is already -1,
    // because the start had succeeded before the wait began.
    EXPECT_FALSE(afterCalled);
    EXPECT_EQ(launcher_->ResultCode(), -1);
    const std::vector<MSG> messages = endMessages();
    // The post and the closing of the handle happen while the exception passes through Execute, so
    // they must not depend on reaching its normal end.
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
    // Drops the two messages of this first round, so that the count below covers the ten rounds
    // alone.
    endMessages();
    const std::size_t before = test::openHandleCount();
    ASSERT_GT(before, 0u);

    for (int round = 0; round < 10; ++round) launchEachKind();

    // Two of the four launches in a round start a program and post, the failed ones do not: 10
    // rounds times 2 gives 20.
    EXPECT_EQ(endMessages().size(), 20u);
    EXPECT_EQ(test::openHandleCount(), before);
}

}  // namespace
}  // namespace thanks
