// The one path rule: a file name taken in a folder and a path split in two, by each
// platform's rules, and on the platform at hand the same answer as std::filesystem (which the
// programs do not carry), so that "--dir C:" means one folder to every command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bank/base/bank_path.h"
#include "test_support.h"

namespace bank {
namespace {

// Both expected results are checked on whichever platform runs the tests, since the POSIX and the
// Windows rule are separate functions that can be called anywhere.
struct JoinCase {
    std::string folder;
    std::string name;
    std::string posix;
    std::string windows;
};

// In the posix column only a slash separates and only a leading slash makes the name replace the
// folder; backslashes and drive letters are ordinary characters. In the windows column a backslash
// is added unless the folder ends in either separator or is a bare drive: "C:" and "x.dat" give
// "C:x.dat". A name with another drive replaces the folder, one with the same drive is taken
// inside it, and one that starts with a backslash keeps only the folder's drive: "C:\bank" and
// "\y.dat" give "C:\y.dat".
const std::vector<JoinCase> kJoinCases{
    {"", "dane100.dat", "dane100.dat", "dane100.dat"},
    {"bank", "dane100.dat", "bank/dane100.dat", "bank\\dane100.dat"},
    {"/b/", "x.dat", "/b/x.dat", "/b/x.dat"},
    {"/", "x.dat", "/x.dat", "/x.dat"},
    {"bank", "sub/x.dat", "bank/sub/x.dat", "bank\\sub/x.dat"},
    {"bank", "/abs/x.dat", "/abs/x.dat", "/abs/x.dat"},
    {"C:\\bank", "x.dat", "C:\\bank/x.dat", "C:\\bank\\x.dat"},
    {"C:\\bank\\", "x.dat", "C:\\bank\\/x.dat", "C:\\bank\\x.dat"},
    {"C:/bank", "D:\\y.dat", "C:/bank/D:\\y.dat", "D:\\y.dat"},
    {"C:\\bank", "\\y.dat", "C:\\bank/\\y.dat", "C:\\y.dat"},
    {"C:", "x.dat", "C:/x.dat", "C:x.dat"},
    {"C:\\bank", "C:x.dat", "C:\\bank/C:x.dat", "C:\\bank\\x.dat"},
    {"C:\\bank", "D:x.dat", "C:\\bank/D:x.dat", "D:x.dat"},
    {"bank \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "dane100.dat",
     "bank \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87/dane100.dat",
     "bank \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\\dane100.dat"},
    {"\\\\server\\share", "x.dat", "\\\\server\\share/x.dat", "\\\\server\\share\\x.dat"},
    {"bank", "\\\\server\\share\\x.dat", "bank/\\\\server\\share\\x.dat",
     "\\\\server\\share\\x.dat"},
};

TEST(PathInFolder, FollowsEachPlatformsRules) {
    for (const JoinCase& join : kJoinCases) {
        EXPECT_EQ(joinPosixPath(join.folder, join.name), join.posix)
            << join.folder << " " << join.name;
        EXPECT_EQ(joinWindowsPath(join.folder, join.name), join.windows)
            << join.folder << " " << join.name;
    }
}

// The expected columns are not used here: std::filesystem itself gives the answer for the platform
// at hand.
TEST(PathInFolder, AgreesWithTheStandardLibraryHere) {
    for (const JoinCase& join : kJoinCases) {
        // The path is taken as UTF-8 and copied byte by byte into a std::string, because string()
        // on Windows may convert to another code page and change the names that are not ASCII.
        const std::u8string joined =
            (test::pathOf(join.folder) / test::pathOf(join.name)).u8string();
        EXPECT_EQ(pathInFolder(join.folder, join.name), std::string(joined.begin(), joined.end()))
            << join.folder << " " << join.name;
    }
}

// The folder part keeps its trailing separator, or the drive's colon, and is empty when the path
// has neither.
struct SplitCase {
    std::string path;
    FolderAndName posix;
    FolderAndName windows;
};

TEST(SplitPath, GivesTheFolderAndTheNameThatJoinBackToThePath) {
    const SplitCase table[] = {
        {"dane100.dat", {"", "dane100.dat"}, {"", "dane100.dat"}},
        {"bank/dane100.dat", {"bank/", "dane100.dat"}, {"bank/", "dane100.dat"}},
        {"/dane100.dat", {"/", "dane100.dat"}, {"/", "dane100.dat"}},
        {"C:dane100.dat", {"", "C:dane100.dat"}, {"C:", "dane100.dat"}},
        {"C:\\dane100.dat", {"", "C:\\dane100.dat"}, {"C:\\", "dane100.dat"}},
        {"C:\\Quiz\\dane100.dat", {"", "C:\\Quiz\\dane100.dat"}, {"C:\\Quiz\\", "dane100.dat"}},
        {"\\\\srv\\share\\dane100.dat",
         {"", "\\\\srv\\share\\dane100.dat"},
         {"\\\\srv\\share\\", "dane100.dat"}},
    };
    for (const SplitCase& row : table) {
        const FolderAndName posix = splitPosixPath(row.path);
        EXPECT_EQ(posix.folder, row.posix.folder) << row.path;
        EXPECT_EQ(posix.name, row.posix.name) << row.path;
        // The round trip shows why the separator stays with the folder: without it "/dane100.dat"
        // would come back as the relative "dane100.dat".
        EXPECT_EQ(joinPosixPath(posix.folder, posix.name), row.path);
        const FolderAndName windows = splitWindowsPath(row.path);
        EXPECT_EQ(windows.folder, row.windows.folder) << row.path;
        EXPECT_EQ(windows.name, row.windows.name) << row.path;
        // Here "C:\dane100.dat" split into "C:" and the name would come back as "C:dane100.dat",
        // which means the drive's current folder and not its root.
        EXPECT_EQ(joinWindowsPath(windows.folder, windows.name), row.path);
    }
}

}  // namespace
}  // namespace bank
