#include "thanks_program.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "desktop/unix_side.h"

namespace thankstest {

using desktoptest::windowsPath;

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kFormClass = L"TForm";
constexpr const wchar_t* kCaption = L"SPECIAL EXTRA BONUS! Our Way of Saying Thank You.";

std::wstring newRootFolder() {
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH + 1]{};
    GetTempPathW(MAX_PATH + 1, temp);
    const fs::path root =
        fs::path(temp) / (L"thanks-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                          std::to_wstring(counter++));
    fs::remove_all(root);
    fs::create_directories(root);
    return root.wstring();
}

void writeNumber(const fs::path& file, long long number) {
    std::ofstream(file) << number;
}

std::optional<InstallerRun> installerRunIn(const std::wstring& folder) {
    std::ifstream in{fs::path(folder) / "zandor.log"};
    if (!in) return std::nullopt;
    InstallerRun run;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (key == "command") {
            run.commandLine = value;
        } else if (key == "started") {
            run.startedNs = std::stoll(value);
        } else if (key == "ended") {
            run.endedNs = std::stoll(value);
        }
    }
    return run;
}

struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    const wchar_t* caption;  // null: any
    bool visibleOnly;
    HWND found = nullptr;
};

BOOL CALLBACK matchWindow(HWND hwnd, LPARAM parameter) noexcept {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    if (processId != search->processId) return TRUE;
    if (search->visibleOnly && !IsWindowVisible(hwnd)) return TRUE;
    if (classNameOf(hwnd) != search->className) return TRUE;
    if (search->caption != nullptr && windowText(hwnd) != search->caption) return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND findTopLevel(DWORD processId, const wchar_t* className, const wchar_t* caption,
                  bool visibleOnly) {
    WindowSearch search{processId, className, caption, visibleOnly};
    EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

ThanksProgram::ThanksProgram(const ProgramSetup& setup) : root_(newRootFolder()) {
    programFolder_ = root_ + L"\\program";
    workingFolder_ = root_ + L"\\working";
    scratch_ = root_ + L"\\scratch";
    for (const std::wstring& folder : {programFolder_, workingFolder_, scratch_}) {
        fs::create_directories(folder);
    }
    const fs::path program = windowsPath(THANKS_EXE);
    const fs::path installer = windowsPath(STAND_IN_INSTALLER_EXE);
    fs::copy_file(program, fs::path(programFolder_) / "thanks.exe");
    if (setup.installerBesideProgram) {
        fs::copy_file(installer, fs::path(programFolder_) / "zandor.exe");
        writeNumber(fs::path(programFolder_) / "zandor.exit", setup.installerExitCode);
        writeNumber(fs::path(programFolder_) / "zandor.delay", setup.installerDelayMs);
    }
    if (setup.installerPlantedInWorkingFolder) {
        fs::copy_file(installer, fs::path(workingFolder_) / "zandor.exe");
    }
}

ThanksProgram::~ThanksProgram() {
    if (process_ != nullptr) {
        if (!hasExited()) TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
        CloseHandle(process_);
    }
    // Ends whatever the program started that is still running (an installer, the shell's
    // browser helper).
    if (job_ != nullptr) {
        TerminateJobObject(job_, 99);
        CloseHandle(job_);
    }
    std::error_code ignored;
    for (int attempt = 0; attempt < 50 && fs::exists(root_, ignored); ++attempt) {
        fs::remove_all(root_, ignored);
        if (ignored) Sleep(100);  // a program that was just killed may still hold a file
    }
}

HWND ThanksProgram::start() {
    job_ = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job_ != nullptr) {
        SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    const std::wstring executable = programFolder_ + L"\\thanks.exe";
    std::wstring commandLine = L"\"" + executable + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED, nullptr, workingFolder_.c_str(), &startup, &info)) {
        throw std::runtime_error("cannot start thanks.exe, error " +
                                 std::to_string(GetLastError()));
    }
    if (job_ != nullptr) AssignProcessToJobObject(job_, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;

    // The first window after a new Wine prefix can take many seconds.
    waitUntil(
        [&] {
            window_ = findTopLevel(processId_, kFormClass, kCaption, true);
            return window_ != nullptr || hasExited();
        },
        std::chrono::seconds(40));
    return window_;
}

HWND ThanksProgram::button(const std::wstring& caption) const {
    for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (classNameOf(child) == L"TFlatSpeedButton" && windowText(child) == caption) {
            return child;
        }
    }
    return nullptr;
}

HWND ThanksProgram::applicationWindow() const {
    return findTopLevel(processId_, L"TApplication", nullptr, false);
}

bool ThanksProgram::hasExited() const {
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
}

bool ThanksProgram::waitForExit(std::chrono::milliseconds timeout) const {
    return WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

DWORD ThanksProgram::exitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_, &code);
    return code;
}

bool ThanksProgram::windowResponds(std::chrono::milliseconds timeout) const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_BLOCK,
                               static_cast<UINT>(timeout.count()), &result) != 0;
}

std::optional<InstallerRun> ThanksProgram::installerBesideProgram() const {
    return installerRunIn(programFolder_);
}

std::optional<InstallerRun> ThanksProgram::installerInWorkingFolder() const {
    return installerRunIn(workingFolder_);
}

RECT clientOnScreen(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

POINT centreOf(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::wstring windowText(HWND hwnd) {
    wchar_t text[512]{};
    // WM_GETTEXT answers even for another process's window.
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000,
                        nullptr);
    return text;
}

std::wstring classNameOf(HWND hwnd) {
    wchar_t name[128]{};
    GetClassNameW(hwnd, name, 128);
    return name;
}

}  // namespace thankstest
