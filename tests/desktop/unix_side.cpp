#include "desktop/unix_side.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "win32/utf16.h"
#include "win32/windows_api.h"

namespace desktoptest {

namespace {

// Looked up at run time because Windows' own kernel32 has no such exports; linking to them would
// keep the program from starting there.
template <class Function>
Function wineFunction(const char* name) {
    auto* function = reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), name)));
    if (function == nullptr)
        throw std::runtime_error(std::string("not running under Wine: ") + name);
    return function;
}

std::filesystem::path statusFolder() {
    wchar_t temp[MAX_PATH + 1]{};
    GetTempPathW(MAX_PATH + 1, temp);
    return std::filesystem::path(temp);
}

}  // namespace

std::string unixPath(const std::wstring& windowsPath) {
    using Convert = char*(CDECL*)(LPCWSTR);
    char* path = wineFunction<Convert>("wine_get_unix_file_name")(windowsPath.c_str());
    if (path == nullptr) throw std::runtime_error("no Unix path for " + win32::toUtf8(windowsPath));
    std::string result(path);
    // Wine allocates the path on the process heap, so it is copied and then given back to that
    // heap.
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

std::wstring windowsPath(const std::string& unixPath) {
    using Convert = WCHAR*(CDECL*)(LPCSTR);
    WCHAR* path = wineFunction<Convert>("wine_get_dos_file_name")(unixPath.c_str());
    if (path == nullptr) throw std::runtime_error("no Windows path for " + unixPath);
    std::wstring result(path);
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

std::string shellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            // A single quote cannot be escaped inside single quotes: close, add an escaped one,
            // open again. So it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

namespace {

std::filesystem::path newStatusFile() {
    static std::atomic<int> counter{0};
    return statusFolder() / ("desktop-test-shell-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(counter++));
}

// Starts script with /bin/sh, not waiting; its output goes nowhere, and its exit status is
// written whole (by a rename) to status: Wine hands out no handle to wait on for a Unix
// process.
void startShell(const std::string& script, const std::filesystem::path& status) {
    const std::string statusUnix = unixPath(status.wstring());
    const std::string wrapped = "( " + script + " ) >/dev/null 2>&1; echo $? > " +
                                shellQuoted(statusUnix + ".part") + " && mv " +
                                shellQuoted(statusUnix + ".part") + " " + shellQuoted(statusUnix);
    // The Windows command line keeps the script as one argument: no double quotes inside.
    if (wrapped.find('"') != std::string::npos) {
        throw std::invalid_argument("runShell: no double quotes in scripts");
    }
    std::wstring commandLine = L"/bin/sh -c \"" + win32::toWide(wrapped) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(L"Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info)) {
        throw std::runtime_error("cannot start /bin/sh, error " + std::to_string(GetLastError()));
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

// The exit status that the script wrote to status; throws when it does not come in time.
int waitForStatus(const std::filesystem::path& status, std::chrono::milliseconds timeout,
                  const std::string& script) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!std::filesystem::exists(status)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            throw std::runtime_error("shell command did not end: " + script);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int result = -1;
    std::ifstream(status) >> result;
    std::filesystem::remove(status);
    return result;
}

// Writes text to file whole: the reader sees no file or all of it.
void writeWhole(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path part = file;
    part += ".part";
    std::ofstream(part, std::ios::binary) << text;
    std::filesystem::rename(part, file);
}

}  // namespace

int runShell(const std::string& script, std::chrono::milliseconds timeout) {
    const std::filesystem::path status = newStatusFile();
    startShell(script, status);
    return waitForStatus(status, timeout, script);
}

ArmedShell::ArmedShell(const std::string& command)
    : command_(command), status_(newStatusFile()), go_(newStatusFile()) {
    const std::string go = shellQuoted(unixPath(go_.wstring()));
    // A sleep of a millisecond between looks: the command starts within a few milliseconds
    // of the go, and the wait costs next to nothing. Never told, it gives up after a minute
    // or more: Wine's end does not end a Unix process.
    startShell("looks=0; while [ ! -e " + go + " ] && [ $looks -lt 60000 ]; do sleep 0.001; " +
                   "looks=$((looks + 1)); done; [ -e " + go + " ] || exit 0; arguments=$(cat " +
                   go + "); rm -f " + go + "; case $arguments in cancel) exit 0 ;; esac; " +
                   command + " $arguments",
               status_);
}

ArmedShell::~ArmedShell() {
    if (fired_) return;
    try {
        writeWhole(go_, "cancel");
        waitForStatus(status_, std::chrono::seconds(5), command_);
    } catch (...) {
        // The waiting shell gives up by itself.
    }
}

int ArmedShell::fire(const std::string& arguments, std::chrono::milliseconds timeout) {
    if (fired_) throw std::logic_error("ArmedShell: fired twice");
    fired_ = true;
    writeWhole(go_, arguments);
    return waitForStatus(status_, timeout, command_ + " " + arguments);
}

}  // namespace desktoptest
