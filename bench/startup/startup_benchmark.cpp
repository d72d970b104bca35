// Start-up time of qrestore.exe against an empty one-window program, measured side by side
// under the same Wine: from process creation until the program's first visible top-level
// window exists. Runs alternate between the two so that both meet the same conditions.
// Prints the medians, the stripped size of qrestore.exe, and the ratio as its last line.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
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

}  // namespace

int main() {
    const std::wstring qrestore = windowsPath(QRESTORE_EXE);
    const std::wstring empty = windowsPath(EMPTY_WINDOW_EXE);
    wchar_t folder[MAX_PATH + 1]{};
    GetTempPathW(MAX_PATH + 1, folder);

    // One start of each first: the first start after a build loads files the later ones find
    // in the cache.
    timeToWindow(empty, folder);
    timeToWindow(qrestore, folder);

    std::vector<double> emptyTimes, qrestoreTimes;
    for (int run = 0; run < kRuns; ++run) {
        const double e = timeToWindow(empty, folder);
        const double q = timeToWindow(qrestore, folder);
        if (e < 0 || q < 0) {
            std::printf("a program did not show its window\n");
            return 1;
        }
        emptyTimes.push_back(e);
        qrestoreTimes.push_back(q);
    }

    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    GetFileAttributesExW(qrestore.c_str(), GetFileExInfoStandard, &attributes);
    const unsigned long long size =
        (static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;

    const double emptyMedian = median(emptyTimes);
    const double qrestoreMedian = median(qrestoreTimes);
    std::printf("runs: %d of each, alternating\n", kRuns);
    std::printf("empty window start to window: median %.1f ms\n", emptyMedian);
    std::printf("qrestore.exe start to window: median %.1f ms\n", qrestoreMedian);
    std::printf("qrestore.exe size (stripped): %llu bytes (%.2f MiB)\n", size,
                static_cast<double>(size) / (1024.0 * 1024.0));
    std::printf("ratio qrestore/empty start to window: %.2f\n", qrestoreMedian / emptyMedian);
    return 0;
}
