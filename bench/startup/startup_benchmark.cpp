// Start-up time of qrestore.exe and thanks.exe against an empty one-window program, measured
// side by side under the same Wine: from process creation until the program's first visible
// top-level window exists. Runs alternate between the three so that all meet the same
// conditions. Prints the medians, the stripped sizes of the three programs, each program's
// ratio, and the slowest program's ratio as its last line.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "win32/windows_api.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 15;

std::wstring windowsPath(const char* unixPath) {
    std::wstring path = L"Z:";
    for (const char* c = unixPath; *c != '\0'; ++c) path += *c == '/' ? L'\\' : wchar_t(*c);
    return path;
}

struct Search {
    DWORD processId;
    bool found = false;
};

BOOL CALLBACK findVisible(HWND hwnd, LPARAM parameter) noexcept {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    if (processId == search->processId && IsWindowVisible(hwnd)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

// Milliseconds from CreateProcess to a visible window; negative on failure.
double timeToWindow(const std::wstring& executable, const std::wstring& folder) {
    std::wstring commandLine = L"\"" + executable + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    const auto start = Clock::now();
    if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &info)) {
        return -1;
    }
    Search search{info.dwProcessId};
    double elapsed = -1;
    while (Clock::now() - start < std::chrono::seconds(30)) {
        EnumWindows(&findVisible, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        Sleep(1);
    }
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, 5000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return elapsed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

unsigned long long fileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes)) return 0;
    return (static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) |
           attributes.nFileSizeLow;
}

struct Program {
    const char* name;
    std::wstring path;
    std::vector<double> times;
};

}  // namespace

int main() {
    const std::wstring empty = windowsPath(EMPTY_WINDOW_EXE);
    // thanks.exe decodes its banner through COM and WIC before its window shows.
    std::vector<Program> programs{{"qrestore.exe", windowsPath(QRESTORE_EXE), {}},
                                  {"thanks.exe", windowsPath(THANKS_EXE), {}}};
    wchar_t folder[MAX_PATH + 1]{};
    GetTempPathW(MAX_PATH + 1, folder);

    // One start of each first: the first start after a build loads files the later ones find
    // in the cache.
    timeToWindow(empty, folder);
    for (const Program& program : programs) timeToWindow(program.path, folder);

    std::vector<double> emptyTimes;
    for (int run = 0; run < kRuns; ++run) {
        const double e = timeToWindow(empty, folder);
        if (e < 0) {
            std::printf("the empty program did not show its window\n");
            return 1;
        }
        emptyTimes.push_back(e);
        for (Program& program : programs) {
            const double t = timeToWindow(program.path, folder);
            if (t < 0) {
                std::printf("%s did not show its window\n", program.name);
                return 1;
            }
            program.times.push_back(t);
        }
    }

    const double emptyMedian = median(emptyTimes);
    std::printf("runs: %d of each, alternating\n", kRuns);
    std::printf("empty window start to window: median %.1f ms\n", emptyMedian);
    for (const Program& program : programs) {
        std::printf("%s start to window: median %.1f ms\n", program.name, median(program.times));
    }
    for (const auto& [name, path] : {std::pair{"qrestore.exe", windowsPath(QRESTORE_EXE)},
                                     std::pair{"thanks.exe", windowsPath(THANKS_EXE)},
                                     std::pair{"qbank.exe", windowsPath(QBANK_EXE)}}) {
        const unsigned long long size = fileSize(path);
        std::printf("%s size (stripped): %llu bytes (%.2f MiB)\n", name, size,
                    static_cast<double>(size) / (1024.0 * 1024.0));
    }
    double worst = 0;
    for (const Program& program : programs) {
        const double ratio = median(program.times) / emptyMedian;
        std::printf("ratio %s/empty start to window: %.2f\n", program.name, ratio);
        worst = ratio > worst ? ratio : worst;
    }
    std::printf("ratio slowest program/empty start to window: %.2f\n", worst);
    return 0;
}
