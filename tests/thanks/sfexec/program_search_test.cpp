// Where a program named without a folder is looked for: the rules on names and PATH entries,
// and the search itself over real folders, which never includes the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "launcher_test_support.h"
#include "thanks/program_search.h"
#include "win32/utf16.h"
#include "win32/windows_api.h"

namespace thanks {
namespace {

struct NameCase {
    const char* label;
    const wchar_t* name;
    bool hasFolder;
};
// GoogleTest finds this overload through the argument's namespace and prints the label for a case.
// Without it the struct would be shown as raw bytes, including pointer values that tell a reader
// nothing.
void PrintTo(const NameCase& value, std::ostream* out) {
    *out << value.label;
}

class FolderPart : public ::testing::TestWithParam<NameCase> {};

// A drive counts as a folder part even without a separator: C:zandor.exe refers to the current
// directory of drive C, so it is not a bare name. Blanks do not count, and the empty name has no
// folder part.
TEST_P(FolderPart, IsSeenInSeparatorsAndDrives) {
    EXPECT_EQ(hasFolderPart(GetParam().name), GetParam().hasFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FolderPart,
    ::testing::Values(NameCase{"bare", L"zandor.exe", false},
                      NameCase{"no_extension", L"zandor", false}, NameCase{"empty", L"", false},
                      NameCase{"blank", L"my setup.exe", false},
                      NameCase{"backslash", L"sub\\zandor.exe", true},
                      NameCase{"slash", L"sub/zandor.exe", true},
                      NameCase{"dot_folder", L".\\zandor.exe", true},
                      NameCase{"drive_relative", L"C:zandor.exe", true},
                      NameCase{"full_path", L"C:\\Program Files\\zandor.exe", true},
                      NameCase{"unc", L"\\\\server\\share\\zandor.exe", true}));

struct ExtensionCase {
    const char* label;
    const wchar_t* name;
    const wchar_t* fileName;
};
void PrintTo(const ExtensionCase& value, std::ostream* out) {
    *out << value.label;
}

class DefaultExtension : public ::testing::TestWithParam<ExtensionCase> {};

// The extension need not be one of a program: setup.v2 stays as it is and does not become
// setup.v2.exe. Only a dot in the last part of the name matters, so v1.2\zandor still gets .exe.
TEST_P(DefaultExtension, IsAddedOnlyWithoutAnyExtension) {
    EXPECT_EQ(withDefaultExtension(GetParam().name), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DefaultExtension,
    ::testing::Values(ExtensionCase{"added", L"zandor", L"zandor.exe"},
                      ExtensionCase{"exe", L"zandor.exe", L"zandor.exe"},
                      ExtensionCase{"upper_case", L"ZANDOR.EXE", L"ZANDOR.EXE"},
                      ExtensionCase{"com", L"setup.com", L"setup.com"},
                      ExtensionCase{"other", L"setup.v2", L"setup.v2"},
                      ExtensionCase{"blank", L"my setup", L"my setup.exe"},
                      ExtensionCase{"dot_in_folder", L"v1.2\\zandor", L"v1.2\\zandor.exe"}));

struct PathCase {
    const char* label;
    const wchar_t* name;
    // nullopt stands for a name from which no absolute path can be made.
    std::optional<std::wstring> path;
};
void PrintTo(const PathCase& value, std::ostream* out) {
    *out << value.label;
}

class ProgramPathFor : public ::testing::TestWithParam<PathCase> {};

// The running program lies in C:\app\bin; the current directory plays no part.
TEST_P(ProgramPathFor, IsAbsoluteAndCountsRelativeNamesFromTheProgramsFolder) {
    // A rooted name takes only the drive from the program's folder: \setup\zandor.exe becomes
    // C:\setup\zandor.exe. c:zandor matches drive C regardless of case and is counted from
    // C:\app\bin, but D:zandor.exe would depend on a current directory of drive D, so it gives
    // nullopt. Dot parts and forward slashes are kept as written, not normalized.
    EXPECT_EQ(programPathFor(GetParam().name, L"C:\\app\\bin"), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProgramPathFor,
    ::testing::Values(
        PathCase{"absolute_with_blank", L"C:\\Program Files\\x\\zandor.exe",
                 L"C:\\Program Files\\x\\zandor.exe"},
        PathCase{"absolute_other_drive", L"D:/setup/zandor", L"D:/setup/zandor.exe"},
        PathCase{"unc", L"\\\\server\\share\\zandor.exe", L"\\\\server\\share\\zandor.exe"},
        PathCase{"dot_folder", L".\\zandor", L"C:\\app\\bin\\.\\zandor.exe"},
        PathCase{"sub_folder", L"sub\\zandor.exe", L"C:\\app\\bin\\sub\\zandor.exe"},
        PathCase{"slash", L"sub/zandor.exe", L"C:\\app\\bin\\sub/zandor.exe"},
        PathCase{"parent", L"..\\zandor.exe", L"C:\\app\\bin\\..\\zandor.exe"},
        PathCase{"rooted", L"\\setup\\zandor.exe", L"C:\\setup\\zandor.exe"},
        PathCase{"drive_relative_same_drive", L"c:zandor", L"C:\\app\\bin\\zandor.exe"},
        PathCase{"drive_relative_other_drive", L"D:zandor.exe", std::nullopt},
        PathCase{"dot_in_folder_only", L"v1.2\\zandor", L"C:\\app\\bin\\v1.2\\zandor.exe"},
        PathCase{"other_extension_kept", L"sub\\setup.com", L"C:\\app\\bin\\sub\\setup.com"}));

// The root of a share is \\server\share, both parts together. Only the app folder is dropped, so
// the result is not \\server\x.exe.
TEST(ProgramPathFor, CountsARootedNameFromTheRootOfAProgramFolderOnAShare) {
    EXPECT_EQ(programPathFor(L"\\x.exe", L"\\\\server\\share\\app"), L"\\\\server\\share\\x.exe");
}

TEST(AbsolutePathFolders, KeepsOnlyAbsoluteEntriesInOrder) {
    const std::wstring path =
        L"C:\\tools;;.;bin;\\rooted;..\\up;D:/games;C:relative;\\\\server\\share;"
        L"C:\\windows\\;.\\here;";
    EXPECT_EQ(absolutePathFolders(path),
              (std::vector<std::wstring>{L"C:\\tools", L"D:/games", L"\\\\server\\share",
                                         L"C:\\windows\\"}));
}

TEST(AbsolutePathFolders, OfAnEmptyOrRelativeOnlyPathAreNone) {
    EXPECT_TRUE(absolutePathFolders(L"").empty());
    EXPECT_TRUE(absolutePathFolders(L";;.;..;bin").empty());
}

// A file system of a few names for the search rules.
class FindProgramIn : public ::testing::Test {
  protected:
    // The lambda takes the place of the disk check and notes each path it is asked for, so tests
    // can verify the order of the search and where it stops. asked_ keeps growing over several
    // calls within one test.
    std::optional<std::wstring> find(std::wstring_view name) {
        return findProgramIn(name, folders_, [this](const std::wstring& path) {
            asked_.push_back(path);
            return files_.contains(path);
        });
    }

    // The second folder ends in a backslash and the others do not, so the expected paths also
    // check that joining adds a separator only where one is needed.
    std::vector<std::wstring> folders_{L"C:\\app", L"C:\\windows\\system32\\", L"D:\\path"};
    // zandor.exe lies in two folders to make the order matter. C:\app\.exe is what an empty name
    // would find if it were given the default extension.
    std::set<std::wstring> files_{L"C:\\windows\\system32\\zandor.exe", L"D:\\path\\zandor.exe",
                                  L"D:\\path\\tool.exe", L"C:\\app\\.exe"};
    std::vector<std::wstring> asked_;
};

TEST_F(FindProgramIn, TakesTheFirstFolderInOrderThatHoldsTheProgram) {
    EXPECT_EQ(find(L"zandor.exe"), L"C:\\windows\\system32\\zandor.exe");
    // D:\path holds the program too but is not asked, since the search ends at the first hit.
    EXPECT_EQ(asked_, (std::vector<std::wstring>{L"C:\\app\\zandor.exe",
                                                 L"C:\\windows\\system32\\zandor.exe"}));
}

TEST_F(FindProgramIn, AddsTheDefaultExtension) {
    EXPECT_EQ(find(L"tool"), L"D:\\path\\tool.exe");
}

TEST_F(FindProgramIn, FindsNothingForAMissingOrEmptyName) {
    EXPECT_EQ(find(L"missing.exe"), std::nullopt);
    EXPECT_EQ(find(L""), std::nullopt);  // not the file ".exe"
    // All three questions come from missing.exe, one for each folder; the empty name is turned
    // down before any folder is asked.
    EXPECT_EQ(asked_.size(), 3u);
}

// The search over the real folders of the running test program.
class LocateProgram : public ::testing::Test {
  protected:
    // Two bytes are enough because these tests only look for the files and do not start them. The
    // temporary stream closes at the end of the statement, so the file is complete when the search
    // runs.
    static void writeFile(const std::filesystem::path& file) { std::ofstream(file) << "MZ"; }

    test::TempFolder folder_;
    // Removes PATH for the length of each test, so programs installed on the machine cannot affect
    // a result; a test that needs entries sets its own.
    test::ScopedEnvironmentVariable path_{L"PATH", std::nullopt};
};

std::wstring systemFolder() {
    wchar_t folder[MAX_PATH];
    // The returned length excludes the terminator and so serves directly as the length of the
    // string.
    return {folder, GetSystemDirectoryW(folder, MAX_PATH)};
}

std::wstring windowsFolder() {
    wchar_t folder[MAX_PATH];
    return {folder, GetWindowsDirectoryW(folder, MAX_PATH)};
}

TEST_F(LocateProgram, SearchesTheProgramsFolderTheSystemFoldersThenAbsolutePathEntries) {
    path_.set(L"C:\\one;.;relative;;C:\\two");
    // Of the five PATH entries only C:\one and C:\two are absolute. They follow the three fixed
    // folders in their own order, and they need not exist to be listed.
    EXPECT_EQ(programSearchFolders(),
              (std::vector<std::wstring>{test::testProgramFolder().wstring(), systemFolder(),
                                         windowsFolder(), L"C:\\one", L"C:\\two"}));
}

TEST_F(LocateProgram, FindsAProgramBesideTheRunningOneFirst) {
    // A copy of the same name on PATH and in the current directory is not taken.
    const std::filesystem::path pathFolder = folder_.path() / L"on-path";
    std::filesystem::create_directories(pathFolder);
    writeFile(pathFolder / L"zandor.exe");
    writeFile(folder_.path() / L"zandor.exe");
    path_.set(pathFolder.wstring());
    // Being local, this is destroyed before the fixture's folder_, so the process has left the
    // folder by the time it is removed. Windows does not delete a folder that is a process's
    // current directory.
    test::ScopedCurrentDirectory current(folder_.path());

    // Needs the probe to lie beside the test program as zandor.exe; otherwise the search would go
    // on to the copy on PATH.
    EXPECT_EQ(locateProgram(L"zandor.exe"), test::probeProgram().wstring());
    EXPECT_EQ(locateProgram(L"zandor"), test::probeProgram().wstring());
}

TEST_F(LocateProgram, FindsProgramsInTheSystemFolderBeforeTheWindowsFolder) {
    // An ordinary Windows installation has notepad.exe in both folders, so this result depends on
    // their order. The next check shows that the search goes on to the Windows folder.
    EXPECT_EQ(locateProgram(L"notepad.exe"), systemFolder() + L"\\notepad.exe");
    EXPECT_EQ(locateProgram(L"regedit"), windowsFolder() + L"\\regedit.exe");
}

TEST_F(LocateProgram, FindsAProgramInAnAbsolutePathFolderPassingOverAFolderOfItsName) {
    const std::filesystem::path first = folder_.path() / L"first";
    const std::filesystem::path second = folder_.path() / L"second";
    // Creates a folder, not a file, under the program's name. A check for mere existence would
    // stop here and return something that cannot be started.
    std::filesystem::create_directories(first / L"only-on-path.exe");
    std::filesystem::create_directories(second);
    writeFile(second / L"only-on-path.exe");
    path_.set(first.wstring() + L";" + second.wstring());

    EXPECT_EQ(locateProgram(L"only-on-path"), (second / L"only-on-path.exe").wstring());
}

TEST_F(LocateProgram, NeverLooksInTheCurrentDirectoryNorInRelativePathEntries) {
    std::filesystem::create_directories(folder_.path() / L"bin");
    writeFile(folder_.path() / L"only-here.exe");
    writeFile(folder_.path() / L"bin" / L"only-here.exe");
    // With the current directory set below, each of these entries would lead to a folder that
    // holds only-here.exe. A result of nullopt therefore shows that neither the entries nor the
    // current directory itself were searched.
    path_.set(L".;bin;.\\bin");
    test::ScopedCurrentDirectory current(folder_.path());

    EXPECT_EQ(locateProgram(L"only-here.exe"), std::nullopt);
    EXPECT_EQ(locateProgram(L"only-here"), std::nullopt);
}

}  // namespace
}  // namespace thanks
