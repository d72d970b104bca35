/*
 * Writes the line to standard error first and then appends it to the log; a failure on the way to
 * the log ends quietly and does not disturb the test.
 */
#include "desktop/retry_log.h"

#include <cstdio>
#include <string>

#include "win32/windows_api.h"

namespace desktoptest {

namespace {

// The Windows name of the Unix path in QB_RETRY_LOG, through Wine's own conversion; empty
// when there is none.
std::wstring retryLogPath() {
    char unixPath[1024];
    const DWORD length = GetEnvironmentVariableA("QB_RETRY_LOG", unixPath, sizeof unixPath);
    // Zero means unset or empty; a value too long for the buffer returns the size it needs, which
    // the second check catches.
    if (length == 0 || length >= sizeof unixPath) return {};
    using Convert = WCHAR*(CDECL*)(LPCSTR);
    auto* convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
    if (convert == nullptr) return {};
    WCHAR* converted = convert(unixPath);
    if (converted == nullptr) return {};
    std::wstring path(converted);
    // The converted name was allocated on the process heap, so it is copied and freed there.
    HeapFree(GetProcessHeap(), 0, converted);
    return path;
}

}  // namespace

void noteRetry(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    const std::wstring path = retryLogPath();
    if (path.empty()) return;
    // Append access alone puts each write at the end of the file, and the sharing flags let
    // several test programs log at once.
    const HANDLE log =
        CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(log);
}

}  // namespace desktoptest
