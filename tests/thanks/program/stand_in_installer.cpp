// A stand-in for the start-page installer zandor.exe. It appends to zandor.log beside
// itself the command line it was given and the times it started and ended (nanoseconds
// since 1970), waits as many milliseconds as zandor.delay beside it says, and ends with the
// exit code that zandor.exit beside it holds (0 without one). With zandor.broadcast beside
// it, it ends as many installers do: it tells every top-level window that a setting changed,
// with a plain SendMessage that returns only when each of them has answered.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "win32/utf16.h"
#include "win32/windows_api.h"

namespace {

std::filesystem::path ownFolder() {
    wchar_t path[MAX_PATH + 1]{};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

long long nowNs() {
    FILETIME time{};
    GetSystemTimePreciseAsFileTime(&time);
    const long long ticks = static_cast<long long>(
        (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    constexpr long long kUnixEpochTicks = 116444736000000000LL;  // 1970-01-01 in 100 ns
    return (ticks - kUnixEpochTicks) * 100;
}

long long numberIn(const std::filesystem::path& file) {
    long long number = 0;
    std::ifstream(file) >> number;
    return number;
}

void append(const std::filesystem::path& log, const std::string& line) {
    std::ofstream(log, std::ios::app | std::ios::binary) << line << "\n";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::filesystem::path folder = ownFolder();
    const std::filesystem::path log = folder / "zandor.log";
    append(log, "command " + win32::toUtf8(GetCommandLineW()));
    append(log, "started " + std::to_string(nowNs()));
    std::this_thread::sleep_for(std::chrono::milliseconds(numberIn(folder / "zandor.delay")));
    if (std::filesystem::exists(folder / "zandor.broadcast")) {
        SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"));
        append(log, "broadcast " + std::to_string(nowNs()));
    }
    append(log, "ended " + std::to_string(nowNs()));
    return static_cast<int>(numberIn(folder / "zandor.exit"));
}
