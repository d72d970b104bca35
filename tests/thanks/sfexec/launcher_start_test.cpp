// Execute with the probe program: the command line, the show command, waiting or not, the
// codes, the end message and the two events.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "launcher_test_support.h"
#include "win32/utf16.h"

namespace thanks {
namespace {

using namespace std::chrono_literals;
using test::LauncherTest;

// One launch: the name and parameters as set, in UTF-8, and the exact command line the started
// program must see.
struct CommandLineCase {
    const char* label;
    const char* name;
    const char* parameters;
    const char* commandLine;
};
void PrintTo(const CommandLineCase& value, std::ostream* out) {
    *out << value.label;
}

// LauncherTest is already a GoogleTest fixture, so just the parameter interface is added;
// TestWithParam would bring in the Test base a second time.
class CommandLine : public LauncherTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, IsTheNameOneBlankAndTheParametersAsTheyAre) {
    launcher_->setApplicationName(GetParam().name);
    launcher_->setParameters(GetParam().parameters);
    launcher_->Execute();

    ASSERT_EQ(launcher_->ResultCode(), -1);
    const std::optional<test::ProbeRecord> record = takeRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(win32::toUtf8(record->commandLine), GetParam().commandLine);
    // The same file for every row, so "zandor" and "ZANDOR.EXE" must both lead to the path as the
    // file itself is spelled, although the command line keeps the name as given.
    EXPECT_EQ(record->modulePath, test::probeProgram().wstring());
    // The started program inherits the working folder.
    EXPECT_EQ(std::filesystem::path(record->currentDirectory), std::filesystem::current_path());
}

// The separating blank is added whatever the parameters are. With none, the line ends in that
// blank; with parameters that begin with two blanks, three follow the name. Quotes and backslashes
// pass through untouched, even an unpaired quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(CommandLineCase{"address", "zandor.exe", "http://offer.example",
                                      "zandor.exe http://offer.example"},
                      CommandLineCase{"no_parameters", "zandor.exe", "", "zandor.exe "},
                      CommandLineCase{"blanks_kept", "zandor.exe", "  two  blanks  ",
                                      "zandor.exe   two  blanks  "},
                      CommandLineCase{"nothing_quoted", "zandor.exe", "\"quoted\" a\\b \"",
                                      "zandor.exe \"quoted\" a\\b \""},
                      CommandLineCase{"extension_only_searched", "zandor", "x", "zandor x"},
                      CommandLineCase{"name_case_kept", "ZANDOR.EXE", "y", "ZANDOR.EXE y"},
                      CommandLineCase{"utf8_parameters", "zandor.exe", "żółć ĄĘ €",
                                      "zandor.exe żółć ĄĘ €"}));

// A full path is not shortened to its file name: the command line begins with the whole path.
TEST_F(LauncherTest, StartsAProgramNamedByItsFullPathWithThatPathOnTheCommandLine) {
    const std::string path = win32::toUtf8(test::probeProgram().wstring());
    launcher_->setApplicationName(path);
    launcher_->setParameters("p");
    launcher_->Execute();

    ASSERT_EQ(launcher_->ResultCode(), -1);
    const std::optional<test::ProbeRecord> record = takeRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(win32::toUtf8(record->commandLine), path + " p");
}

TEST_F(LauncherTest, AnEmptyNameFailsToStartAsFileNotFound) {
    int afterCalls = 0;
    launcher_->AfterExecute = [&](gui::TObject*) { ++afterCalls; };
    launcher_->setParameters("zandor.exe");  // must not be taken as the program
    launcher_->Execute();

    // With an empty name the command line would be a blank followed by "zandor.exe", which the
    // system could read as the program to run. The launcher must give up before that.
    EXPECT_EQ(launcher_->ResultCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(takeRecord(), std::nullopt);
    EXPECT_TRUE(endMessages().empty());
    // A failed start still ends with AfterExecute, and exactly once.
    EXPECT_EQ(afterCalls, 1);
}

struct ShowCase {
    const char* label;
    TsfShowType showType;
    // The Win32 SW_ number that the started program finds in its startup record.
    DWORD showCommand;
};
void PrintTo(const ShowCase& value, std::ostream* out) {
    *out << value.label;
}

class ShowCommand : public LauncherTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowCommand, ReachesTheStartedProgramAsItsOnlyStartupSetting) {
    launcher_->setApplicationName("zandor.exe");
    launcher_->setShowType(GetParam().showType);
    launcher_->Execute();

    // A start the system refused says its code here, not only that no record came.
    ASSERT_EQ(launcher_->ResultCode(), -1);
    const std::optional<test::ProbeRecord> record = takeRecord();
    ASSERT_TRUE(record);
    // The flags hold this one bit and nothing else, so no size, position or standard handles are
    // passed along with the show command.
    EXPECT_EQ(record->startupFlags, static_cast<DWORD>(STARTF_USESHOWWINDOW));
    EXPECT_EQ(record->showWindow, GetParam().showCommand);
}

// The enum's order is not the Win32 numbering. sstShowNormal, for one, is 9 in the enum and must
// arrive as 1, while 9 as a command means restore, so passing the enum value on directly would
// pick the wrong command without any error.
INSTANTIATE_TEST_SUITE_P(Table, ShowCommand,
                         ::testing::Values(ShowCase{"sstHide", sstHide, 0},
                                           ShowCase{"sstMinimize", sstMinimize, 6},
                                           ShowCase{"sstRestore", sstRestore, 9},
                                           ShowCase{"sstShow", sstShow, 5},
                                           ShowCase{"sstShowMaximized", sstShowMaximized, 3},
                                           ShowCase{"sstShowMinimized", sstShowMinimized, 2},
                                           ShowCase{"sstShowMinNoActive", sstShowMinNoActive, 7},
                                           ShowCase{"sstShowNA", sstShowNA, 8},
                                           ShowCase{"sstShowNoActivate", sstShowNoActivate, 4},
                                           ShowCase{"sstShowNormal", sstShowNormal, 1}));

struct ExitCase {
    const char* label;
    // What the probe is told to end with; signed, so that -1 can be written. The field below is
    // the same code as Windows reports it, an unsigned 32-bit number.
    std::int64_t code;
    std::uint32_t exitCode;
};
void PrintTo(const ExitCase& value, std::ostream* out) {
    *out << "exit code " << value.code;
}

class WaitedExit : public LauncherTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(WaitedExit, IsRecordedPostedAndSeenByAfterExecute) {
    runProbeEndingWith(5);  // a different earlier value, to see it overwritten
    setProbeExitCode(GetParam().code);
    // The starting values differ from what any row expects (-1 and its exit code), so a handler
    // that was not called cannot pass.
    std::int32_t seenResult = 0;
    std::uint32_t seenExit = 12345;
    launcher_->AfterExecute = [&](gui::TObject*) {
        seenResult = launcher_->ResultCode();
        seenExit = launcher_->ExitCode();
    };
    launcher_->Execute();

    EXPECT_EQ(launcher_->ResultCode(), -1);
    EXPECT_EQ(launcher_->ExitCode(), GetParam().exitCode);
    // Seen from inside the handler, both codes are already final, so a handler may rely on them.
    EXPECT_EQ(seenResult, -1);
    EXPECT_EQ(seenExit, GetParam().exitCode);
    const std::vector<MSG> messages = endMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].wParam, 0u);
    // Widened from the unsigned value: in a 64-bit build the code of -1 arrives as 4294967295 and
    // not as -1.
    EXPECT_EQ(messages[0].lParam, static_cast<LPARAM>(GetParam().exitCode));
}

// The probe reads "-1" as text and turns it into a UINT, which wraps to 4294967295, that is 2^32 -
// 1.
INSTANTIATE_TEST_SUITE_P(Codes, WaitedExit,
                         ::testing::Values(ExitCase{"exit_0", 0, 0}, ExitCase{"exit_3", 3, 3},
                                           ExitCase{"exit_minus_1", -1, 4294967295u}));

TEST_F(LauncherTest, WithoutWaitReturnsAtOnceAndCallsAfterExecuteWhileTheProgramRuns) {
    // Gives ExitCode a known earlier value, 3, which the launch without waiting must leave alone.
    runProbeEndingWith(3);
    // The probe stays until this event is set, which happens only after Execute returned.
    const std::wstring holdName = L"sfexec-hold-" + std::to_wstring(GetCurrentProcessId());
    // Made before the launch, since the probe opens the event by name and ends with an error code
    // if it is not there. It is manual-reset and starts unset.
    const HANDLE hold = CreateEventW(nullptr, TRUE, FALSE, holdName.c_str());
    ASSERT_NE(hold, nullptr);
    holdVariable_.set(holdName);
    setProbeExitCode(7);

    HANDLE probe = nullptr;
    bool runningInAfterExecute = false;
    bool messageQueuedBeforeAfterExecute = false;
    launcher_->AfterExecute = [&](gui::TObject*) {
        // Looks without removing (PM_NOREMOVE), so the same message is still there for the check
        // after Execute.
        MSG message{};
        messageQueuedBeforeAfterExecute = PeekMessageW(&message, form_.Handle(), WM_APPEXECDONE,
                                                       WM_APPEXECDONE, PM_NOREMOVE) != FALSE;
        // Nothing waited for the probe, so it may not have written its record yet; this allows it
        // ten seconds.
        const std::optional<test::ProbeRecord> record = test::awaitProbeRecord(recordPath(), 10s);
        if (!record) return;
        // The probe is held by the event, so it still exists and its process id cannot have passed
        // to another process. The handle is kept for the checks at the end of the test.
        probe =
            OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, record->processId);
        // A timeout of zero asks for the state without waiting: WAIT_TIMEOUT means the process has
        // not ended.
        runningInAfterExecute = probe != nullptr && WaitForSingleObject(probe, 0) == WAIT_TIMEOUT;
    };
    launcher_->setWait(false);
    launcher_->Execute();

    EXPECT_EQ(launcher_->ResultCode(), -1);
    EXPECT_EQ(launcher_->ExitCode(), 3u);
    EXPECT_TRUE(messageQueuedBeforeAfterExecute);
    EXPECT_TRUE(runningInAfterExecute);
    const std::vector<MSG> messages = endMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].wParam, 0u);
    // The message is posted here too, but it carries the old ExitCode, 3, because this program's
    // own code is not known yet.
    EXPECT_EQ(messages[0].lParam, 3);

    // Lets the probe go only now. Had Execute waited for it, it would have given up after its 30
    // seconds and not been running in AfterExecute.
    SetEvent(hold);
    if (probe != nullptr) {
        EXPECT_EQ(WaitForSingleObject(probe, 10000), WAIT_OBJECT_0);
        DWORD probeExit = 0;
        GetExitCodeProcess(probe, &probeExit);
        // 7 is the code it was told to use; the probe would end with 99 if the hold had failed.
        EXPECT_EQ(probeExit, 7u);
        CloseHandle(probe);
    }
    CloseHandle(hold);
    EXPECT_EQ(launcher_->ExitCode(), 3u);  // nothing of the program's end reaches it
}

// The system's own error code for starting that program file with that command line.
DWORD systemStartError(const std::wstring& program, const std::wstring& commandLine) {
    // CreateProcessW may write into the command line, so it needs a buffer of its own and not the
    // caller's constant string.
    std::wstring buffer = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessW(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &started)) {
        // The caller owns both handles of a successful start, the thread's as well as the
        // process's.
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        return 0;
    }
    return GetLastError();
}

struct FailedStartCase {
    const char* label;
    // A function, because the test's folder is not known until the case runs.
    std::function<std::string(const std::filesystem::path& folder)> name;
};
void PrintTo(const FailedStartCase& value, std::ostream* out) {
    *out << value.label;
}

class FailedStart : public LauncherTest, public ::testing::WithParamInterface<FailedStartCase> {};

TEST_P(FailedStart, RecordsTheSystemsCodeKeepsExitCodePostsNothingAndCallsAfterExecute) {
    runProbeEndingWith(3);
    std::ofstream(folder_.path() / L"notes.txt") << "not a program";
    const std::string name = GetParam().name(folder_.path());
    // A bare name is refused by the launcher's own search, so its code is fixed. A name with a
    // folder part is tried directly on the system, with the same trailing blank the launcher adds,
    // and the launcher must report whatever code that gives.
    const DWORD expected = name.find_first_of("\\/") == std::string::npos
                               ? static_cast<DWORD>(ERROR_FILE_NOT_FOUND)
                               : systemStartError(win32::toWide(name), win32::toWide(name) + L" ");
    // Zero would mean the name does start a program, and the case would then test nothing.
    ASSERT_NE(expected, 0u);
    std::int32_t seenResult = 0;
    int afterCalls = 0;
    launcher_->AfterExecute = [&](gui::TObject* sender) {
        EXPECT_EQ(sender, launcher_);
        seenResult = launcher_->ResultCode();
        ++afterCalls;
    };
    launcher_->setApplicationName(name);
    launcher_->Execute();

    EXPECT_EQ(launcher_->ResultCode(), static_cast<std::int32_t>(expected));
    // ResultCode must be set before the handler runs, so that AfterExecute can tell the user why
    // the start failed.
    EXPECT_EQ(seenResult, static_cast<std::int32_t>(expected));
    EXPECT_EQ(afterCalls, 1);
    // Still the 3 of the earlier launch: a failed start does not reset ExitCode.
    EXPECT_EQ(launcher_->ExitCode(), 3u);
    EXPECT_TRUE(endMessages().empty());
}

// The rows fail at different points: in the search for a bare name, at a missing file, at a
// missing folder, and at a file that exists but cannot be run.
INSTANTIATE_TEST_SUITE_P(
    Names, FailedStart,
    ::testing::Values(FailedStartCase{"bare_name_not_found",
                                      [](const std::filesystem::path&) -> std::string {
                                          return "no-such-installer.exe";
                                      }},
                      FailedStartCase{"full_path_not_found",
                                      [](const std::filesystem::path& folder) {
                                          return win32::toUtf8((folder / L"missing.exe").wstring());
                                      }},
                      FailedStartCase{"folder_not_found",
                                      [](const std::filesystem::path& folder) {
                                          return win32::toUtf8(
                                              (folder / L"no-folder" / L"x.exe").wstring());
                                      }},
                      FailedStartCase{"not_a_program", [](const std::filesystem::path& folder) {
                                          return win32::toUtf8((folder / L"notes.txt").wstring());
                                      }}));

TEST_F(LauncherTest, BeforeExecuteChangesTheSameLaunchAndBothEventsGetTheLauncher) {
    std::vector<std::string> calls;
    launcher_->setApplicationName("zandor.exe");
    launcher_->setParameters("before");
    launcher_->BeforeExecute = [&](gui::TObject* sender) {
        EXPECT_EQ(sender, launcher_);
        calls.push_back("before");
        // The launcher has to read its settings after this handler returns; had it built the
        // command line earlier, the record would still say "before".
        launcher_->setParameters("changed by the handler");
        launcher_->setShowType(sstShowMaximized);
    };
    launcher_->AfterExecute = [&](gui::TObject* sender) {
        EXPECT_EQ(sender, launcher_);
        calls.push_back("after");
    };
    launcher_->Execute();

    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    const std::optional<test::ProbeRecord> record = takeRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->commandLine, L"zandor.exe changed by the handler");
    EXPECT_EQ(record->showWindow, static_cast<DWORD>(SW_SHOWMAXIMIZED));
}

TEST_F(LauncherTest, AnExceptionFromBeforeExecuteStartsNothingAndReachesTheCaller) {
    runProbeEndingWith(3);
    launcher_->setApplicationName("no-such-installer.exe");
    // Sets both codes to values that differ from a success, so that the checks below can show that
    // the refused launch touched neither.
    launcher_->Execute();  // ResultCode 2, ExitCode 3
    endMessages();
    bool afterCalled = false;
    launcher_->setApplicationName("zandor.exe");
    launcher_->BeforeExecute = [](gui::TObject*) { throw std::runtime_error("refused"); };
    launcher_->AfterExecute = [&](gui::TObject*) { afterCalled = true; };

    // The exception is passed on and not turned into a result code. Neither the start nor
    // AfterExecute follows it.
    EXPECT_THROW(launcher_->Execute(), std::runtime_error);

    EXPECT_FALSE(afterCalled);
    EXPECT_EQ(launcher_->ResultCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(launcher_->ExitCode(), 3u);
    EXPECT_TRUE(endMessages().empty());
    EXPECT_EQ(takeRecord(), std::nullopt);  // with Wait true, a start would have finished
}

// The codes go from exit code 3, to result 2 with exit code still 3 after the failed start, to
// result -1 with exit code 4 after the waited one.
TEST_F(LauncherTest, EachLaunchOverwritesResultCodeAndOnlyAWaitedOneExitCode) {
    runProbeEndingWith(3);
    launcher_->setApplicationName("no-such-installer.exe");
    launcher_->Execute();
    EXPECT_EQ(launcher_->ResultCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(launcher_->ExitCode(), 3u);

    setProbeExitCode(4);
    launcher_->setApplicationName("zandor.exe");
    launcher_->Execute();
    EXPECT_EQ(launcher_->ResultCode(), -1);
    EXPECT_EQ(launcher_->ExitCode(), 4u);
    const std::vector<MSG> messages = endMessages();
    // One message for two launches: the failed start posted none.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].lParam, 4);
}

}  // namespace
}  // namespace thanks
