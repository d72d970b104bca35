// Windows: what the tests need to know of the platform they run on. Administrators and Wine
// run as root cannot be told from here, so the read-only tests simply expect the refusal.
#include "test_support.h"

#include <stdexcept>
#include <string>

#include "win32/windows_api.h"

namespace bank::test {

bool processIgnoresFilePermissions() {
    return false;
}

std::uint32_t endedProcessId() {
    // This test program again, listing no test, and ended before its id is returned.
    wchar_t self[MAX_PATH * 4];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    std::wstring commandLine = L"\"" + std::wstring(self, length) + L"\" --gtest_filter=-*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                          nullptr, nullptr, &startup, &process)) {
        throw std::runtime_error("cannot start a child process");
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return process.dwProcessId;
}

}  // namespace bank::test
