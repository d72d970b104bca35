// The tree that a Windows run of qbank.exe is waited for by: what the started program starts
// (qbank.exe under the console host, Wine's conhost.exe for the new console) is in it from its
// start, outlives its parent in it, and is ended with the rest.

#include <gtest/gtest.h>

#include "win32/windows_api.h"

#include <string>

#include "bank_fixture.h"
#include "process_tree_windows.h"
#include "win32/scoped.h"
#include "win32/utf16.h"

namespace qbank::test {
namespace {

std::wstring fullPath(const char* path) {
    wchar_t full[MAX_PATH * 4];
    const DWORD size = GetFullPathNameW(win32::toWide(path).c_str(), MAX_PATH * 4, full, nullptr);
    return std::wstring(full, size);
}

bool awaitRunning(const ProcessTree& tree, unsigned count) {
    for (int tick = 0; tick < 3000; ++tick) {
        if (tree.running() >= count) return true;
        Sleep(10);
    }
    return false;
}

TEST(ProcessTreeTest, HoldsWhatTheStartedProgramStartsUntilItIsEndedWhole) {
    const TestFolder folder;
    // qbank.exe waits for the end of an input that never comes.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    ASSERT_TRUE(CreatePipe(&reader, &writer, &inherit, 0));
    win32::ScopedHandle input{reader};
    const win32::ScopedHandle inputWriter{writer};
    SetHandleInformation(inputWriter.get(), HANDLE_FLAG_INHERIT, 0);
    const win32::ScopedHandle nowhere{CreateFileW(L"NUL", GENERIC_WRITE, 0, &inherit,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};

    const std::wstring host = fullPath(QBANK_CONSOLE_HOST);
    std::wstring commandLine = L"\"" + host + L"\" 852 \"" + fullPath(QBANK_PROGRAM) +
                               L"\" import 100 - --dry-run";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = input.get();
    startup.hStdOutput = nowhere.get();
    startup.hStdError = nowhere.get();
    PROCESS_INFORMATION started{};
    const ProcessTree tree;
    ASSERT_TRUE(CreateProcessW(host.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                               CREATE_NEW_CONSOLE | CREATE_SUSPENDED, nullptr,
                               folder.bank().c_str(), &startup, &started));
    const win32::ScopedHandle process{started.hProcess};
    const win32::ScopedHandle thread{started.hThread};
    tree.adopt(process.get(), thread.get());
    input.reset();

    // The host, its console's conhost.exe and qbank.exe.
    ASSERT_TRUE(awaitRunning(tree, 3)) << tree.running() << " processes";
    TerminateProcess(process.get(), 99);
    ASSERT_EQ(WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
    EXPECT_FALSE(tree.awaitEmpty(500)) << "qbank.exe ended with the host that started it";

    ASSERT_TRUE(tree.end(10000));
    // No process of the tree holds the input any more.
    DWORD put = 0;
    EXPECT_FALSE(WriteFile(inputWriter.get(), "x", 1, &put, nullptr));
}

}  // namespace
}  // namespace qbank::test
