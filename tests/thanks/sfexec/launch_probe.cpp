// The program that the launcher's tests start (built as zandor.exe beside them). It writes
// how it was started to the file named by SFEXEC_PROBE_RECORD: its command line, working
// folder, own path, process id and the show settings of its startup record, one per line in
// UTF-16. Then, if SFEXEC_PROBE_HOLD names an event, it waits until the test sets it, and it
// ends with the exit code in SFEXEC_PROBE_EXIT (0 when unset).
#include <cstdlib>
#include <string>

#include "win32/windows_api.h"

namespace {

constexpr DWORD kLongestHold = 30000;  // a test that never lets go must not hang the run
constexpr UINT kHeldTooLong = 99;

std::wstring environmentValue(const wchar_t* name) {
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0) return {};
    std::wstring value(needed, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), needed));
    return value;
}

std::wstring currentDirectory() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

std::wstring modulePath() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// Written beside the record and then renamed, so that a test never reads half a record.
bool writeRecord(const std::wstring& recordPath, const std::wstring& text) {
    const std::wstring partPath = recordPath + L".part";
    HANDLE file = CreateFileW(partPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    const bool ok = WriteFile(file, text.data(), size, &written, nullptr) && written == size;
    CloseHandle(file);
    return ok && MoveFileExW(partPath.c_str(), recordPath.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int main() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);

    const std::wstring recordPath = environmentValue(L"SFEXEC_PROBE_RECORD");
    if (!recordPath.empty()) {
        const std::wstring record =
            std::wstring(GetCommandLineW()) + L'\n' + currentDirectory() + L'\n' + modulePath() +
            L'\n' + std::to_wstring(GetCurrentProcessId()) + L'\n' +
            std::to_wstring(startup.dwFlags) + L'\n' + std::to_wstring(startup.wShowWindow) + L'\n';
        if (!writeRecord(recordPath, record)) return 98;
    }

    const std::wstring hold = environmentValue(L"SFEXEC_PROBE_HOLD");
    if (!hold.empty()) {
        HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, hold.c_str());
        const DWORD waited =
            event != nullptr ? WaitForSingleObject(event, kLongestHold) : WAIT_FAILED;
        if (event != nullptr) CloseHandle(event);
        if (waited != WAIT_OBJECT_0) ExitProcess(kHeldTooLong);
    }

    const std::wstring exitCode = environmentValue(L"SFEXEC_PROBE_EXIT");
    ExitProcess(static_cast<UINT>(std::wcstoll(exitCode.c_str(), nullptr, 10)));
}
