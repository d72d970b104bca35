// The DLL search of a Windows without SetDefaultDllDirectories (Windows 7 without KB2533623):
// Wine has the call, so the test hands restrictDllSearch none, as findSetDefaultDllDirectories
// returns there. The program goes on, and a system DLL still loads from the system folder, by
// its full path, while a DLL beside the program is not loaded in its place. That
// SetDllDirectoryW(L"") leaves the current folder out is Windows' own and is not shown here:
// Wine 8 still searches the current folder after it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "win32/dll_search.h"
#include "win32/windows_api.h"

namespace {

namespace fs = std::filesystem;

fs::path moduleFolder(void* module) {
    wchar_t path[MAX_PATH]{};
    GetModuleFileNameW(static_cast<HMODULE>(module), path, MAX_PATH);
    return fs::path(path).parent_path();
}

TEST(DllSearchFallback, GoesOnAndLoadsSystemDllsByFullPath) {
    EXPECT_EQ(win32::restrictDllSearch(nullptr), win32::DllSearch::kCurrentFolderLeftOut);

    // Beside this program, but not in the system folder.
    EXPECT_EQ(win32::loadSystemLibrary(L"planted.dll"), nullptr);
    void* oleacc = win32::loadSystemLibrary(L"oleacc.dll");
    ASSERT_NE(oleacc, nullptr) << GetLastError();
    wchar_t system[MAX_PATH]{};
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_TRUE(fs::equivalent(moduleFolder(oleacc), fs::path(system)));
}

TEST(DllSearchFallback, FindsSetDefaultDllDirectoriesWhereTheSystemHasIt) {
    // Wine, like Windows 8 and later, has it: there the whole restriction is taken.
    EXPECT_NE(win32::findSetDefaultDllDirectories(), nullptr);
}

}  // namespace
