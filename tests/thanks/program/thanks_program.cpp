#include "thanks_program.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "desktop/unix_side.h"
#include "desktop/window_probe.h"

namespace thankstest {

using desktoptest::windowsPath;

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kFormClass = L"TForm";
const std::wstring kCaption = L"SPECIAL EXTRA BONUS! Our Way of Saying Thank You.";

// The process id separates parallel test processes and the counter separates objects within one,
// as in thanks-test-812-0 and thanks-test-812-1. Ids are reused, so leftovers under the same name
// are removed first.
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

// No log means that no installer ran from this folder. A log read while the installer is still
// running yields only the entries written so far.
std::optional<InstallerRun> installerRunIn(const std::wstring& folder) {
    std::ifstream in{fs::path(folder) / "zandor.log"};
    if (!in) return std::nullopt;
    InstallerRun run;
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first blank, since a command line can hold more: "command zandor.exe /a b"
        // gives the value "zandor.exe /a b".
        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (key == "command") {
            run.commandLine = value;
        } else if (key == "started") {
            run.startedNs = std::stoll(value);
        } else if (key == "broadcast") {
            run.broadcastNs = std::stoll(value);
        } else if (key == "ended") {
            run.endedNs = std::stoll(value);
        }
    }
    return run;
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
        // The installer checks only that this file exists, so the number in it has no effect.
        if (setup.installerBroadcasts)
            writeNumber(fs::path(programFolder_) / "zandor.broadcast", 1);
    }
    // This copy gets no control files, so it neither waits nor broadcasts and exits with 0. Its
    // log lands in the working folder, which shows which copy was started.
    if (setup.installerPlantedInWorkingFolder) {
        fs::copy_file(installer, fs::path(workingFolder_) / "zandor.exe");
    }
}

ThanksProgram::~ThanksProgram() {
    // The program has to go first, because Windows refuses to delete an executable that is
    // running.
    program_.reset();
    std::error_code ignored;
    // Up to 50 tries with pauses of 100 ms give about five seconds. The error_code overloads keep
    // file errors from throwing out of the destructor.
    for (int attempt = 0; attempt < 50 && fs::exists(root_, ignored); ++attempt) {
        fs::remove_all(root_, ignored);
        if (ignored) Sleep(100);  // a program that was just killed may still hold a file
    }
}

HWND ThanksProgram::start(desktoptest::WindowReady ready) {
    // The first window after a new Wine prefix can take many seconds.
    window_ =
        desktoptest::startForWindow(program_, programFolder_ + L"\\thanks.exe", workingFolder_,
                                    kFormClass, kCaption, std::chrono::seconds(40), ready);
    return window_;
}

HWND ThanksProgram::button(const std::wstring& caption) const {
    return desktoptest::findChild(window_, L"TFlatSpeedButton", &caption);
}

// Dereferences program_, so start() must have run.
HWND ThanksProgram::applicationWindow() const {
    return program_->findWindow(L"TApplication", L"", false);
}

bool ThanksProgram::windowResponds(std::chrono::milliseconds timeout) const {
    DWORD_PTR result = 0;
    // WM_NULL asks for no action, so an answer shows only that the window's thread is handling
    // messages. Zero covers both a timeout and a failed send.
    return SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_BLOCK,
                               static_cast<UINT>(timeout.count()), &result) != 0;
}

std::optional<InstallerRun> ThanksProgram::installerBesideProgram() const {
    return installerRunIn(programFolder_);
}

std::optional<InstallerRun> ThanksProgram::installerInWorkingFolder() const {
    return installerRunIn(workingFolder_);
}

}  // namespace thankstest
