// The programs load no DLL from their own folder or the current folder. Each real program
// is copied into a folder like Downloads with the test's DLL beside it, and started in a
// second folder that holds the DLL too. Once it is running (its window shown, or qbank
// blocked writing its output), the test has the program itself ask for the DLL by name,
// as the shell, COM or theming would: LoadLibraryW("planted.dll") on a thread of the
// program. The DLL leaves a mark when it loads. A control program without the restriction
// shows that the same steps do load it from either folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "desktop/unix_side.h"
#include "desktop/wait_until.h"
#include "desktop/window_probe.h"
#include "win32/scoped.h"
#include "win32/windows_api.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr wchar_t kPlantedName[] = L"planted.dll";

fs::path fromUnix(const char* unixPath) {
    return desktoptest::windowsPath(unixPath);
}

bool waitForVisibleWindow(DWORD processId) {
    return desktoptest::waitUntil([&] { return desktoptest::hasVisibleWindow(processId); }, 30s);
}

// Output has reached the pipe: the program is past its entry's first call, and with the
// pipe's one-byte buffer full it now waits for a reader.
bool waitForOutput(HANDLE pipe) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < end) {
        DWORD available = 0;
        if (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            return true;
        }
        Sleep(20);
    }
    return false;
}

// LoadLibraryW(name) run on a new thread inside the process; what it returned, truncated
// to the thread's 32-bit exit code (0 when nothing was loaded).
DWORD loadLibraryInside(HANDLE process, const std::wstring& name) {
    const SIZE_T bytes = (name.size() + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
    if (remote == nullptr) {
        ADD_FAILURE() << "VirtualAllocEx: " << GetLastError();
        return 0;
    }
    if (!WriteProcessMemory(process, remote, name.c_str(), bytes, nullptr)) {
        ADD_FAILURE() << "WriteProcessMemory: " << GetLastError();
        return 0;
    }
    // kernel32 lies at the same address in every process of a session.
    auto* loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    const win32::ScopedHandle thread{
        CreateRemoteThread(process, nullptr, 0, loadLibrary, remote, 0, nullptr)};
    if (!thread) {
        ADD_FAILURE() << "CreateRemoteThread: " << GetLastError();
        return 0;
    }
    EXPECT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
    DWORD result = 0;
    GetExitCodeThread(thread.get(), &result);
    return result;
}

enum class Kind { Window, Console };
enum Placement : unsigned { kBesideProgram = 1, kInCurrentFolder = 2 };

struct Case {
    const char* name;
    const char* executable;  // Unix path of the built program
    Kind kind;
    unsigned placement;
    bool restricted;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class DllSearchTest : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1]{};
        GetTempPathW(MAX_PATH + 1, temp);
        root_ = fs::path(temp) / (L"qb-dll-search-" + std::to_wstring(GetCurrentProcessId()));
        fs::remove_all(root_);
        fs::create_directories(downloads());
        fs::create_directories(working());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path downloads() const { return root_ / L"Downloads"; }
    fs::path working() const { return root_ / L"work"; }
    fs::path mark() const { return root_ / L"mark.txt"; }

    // What the planted DLL wrote: one line per process that loaded it.
    std::wstring marks() const {
        std::ifstream in(mark(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()),
                            bytes.size() / sizeof(wchar_t));
    }

    fs::path root_;
};

TEST_P(DllSearchTest, APlantedDllLoadsOnlyIntoAProgramWithoutTheRestriction) {
    const Case& c = GetParam();
    const fs::path built = fromUnix(c.executable);
    const fs::path program = downloads() / built.filename();
    fs::copy_file(built, program);
    const fs::path planted = fromUnix(PLANTED_DLL);
    if (c.placement & kBesideProgram) fs::copy_file(planted, downloads() / kPlantedName);
    if (c.placement & kInCurrentFolder) fs::copy_file(planted, working() / kPlantedName);
    ASSERT_TRUE(SetEnvironmentVariableW(L"QB_PLANTED_MARK", mark().c_str()));

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    win32::ScopedHandle outputRead, outputWrite;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    if (c.kind == Kind::Console) {
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 1));
        outputRead.reset(readEnd);
        outputWrite.reset(writeEnd);
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        startup.hStdError = writeEnd;
        commandLine += L" --help";
    }
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                               c.kind == Kind::Console, CREATE_NO_WINDOW, nullptr,
                               working().c_str(), &startup, &info))
        << GetLastError();
    const win32::ScopedHandle process{info.hProcess}, mainThread{info.hThread};

    const bool running = c.kind == Kind::Window ? waitForVisibleWindow(info.dwProcessId)
                                                : waitForOutput(outputRead.get());
    DWORD loaded = 0;
    if (running && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) {
        loaded = loadLibraryInside(process.get(), kPlantedName);
    } else {
        ADD_FAILURE() << c.name << " was not running when the DLL could be asked for";
    }
    TerminateProcess(process.get(), 0);
    WaitForSingleObject(process.get(), 10000);

    if (c.restricted) {
        EXPECT_EQ(loaded, 0u) << "LoadLibraryW(\"planted.dll\") succeeded in " << c.name;
        EXPECT_EQ(marks(), L"") << "the planted DLL ran in " << c.name;
    } else {
        EXPECT_NE(loaded, 0u);
        const fs::path expected =
            (c.placement & kBesideProgram) ? downloads() / kPlantedName : working() / kPlantedName;
        EXPECT_EQ(marks(), expected.wstring() + L"\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DllSearchTest,
    testing::Values(
        Case{"qrestore", QRESTORE_EXE, Kind::Window, kBesideProgram | kInCurrentFolder, true},
        Case{"thanks", THANKS_EXE, Kind::Window, kBesideProgram | kInCurrentFolder, true},
        Case{"qbank", QBANK_EXE, Kind::Console, kBesideProgram | kInCurrentFolder, true},
        Case{"control_beside", UNRESTRICTED_EXE, Kind::Window, kBesideProgram, false},
        Case{"control_current", UNRESTRICTED_EXE, Kind::Window, kInCurrentFolder, false}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
