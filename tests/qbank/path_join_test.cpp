// A file name taken in a folder: each platform's rules, and on the platform at hand the same
// answer as std::filesystem, which qbank no longer carries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qbank/path_join.h"

namespace qbank {
namespace {

// Joins a folder and a file name by POSIX and by Windows rules and compares each result with a
// shared table of pairs. One test calls both joiners directly, so both rule sets are checked
// whichever platform builds it. The other sends the same pairs through joinPath and takes its
// expected answer from std::filesystem, which follows the host's rules.
struct JoinCase {
    std::string folder;
    std::string name;
    std::string posix;
    std::string windows;
};

// Backslashes and drive letters are plain characters to POSIX, so "C:\bank\" still gains a slash
// there. On Windows a rooted "\y.dat" keeps just the drive, and a bare "C:" takes no separator.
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
    {"\\\\server\\share", "x.dat", "\\\\server\\share/x.dat", "\\\\server\\share\\x.dat"},
    {"bank", "\\\\server\\share\\x.dat", "bank/\\\\server\\share\\x.dat",
     "\\\\server\\share\\x.dat"},
};

TEST(PathJoin, FollowsEachPlatformsRules) {
    for (const JoinCase& join : kJoinCases) {
        EXPECT_EQ(joinPosixPath(join.folder, join.name), join.posix)
            << join.folder << " " << join.name;
        EXPECT_EQ(joinWindowsPath(join.folder, join.name), join.windows)
            << join.folder << " " << join.name;
    }
}

TEST(PathJoin, AgreesWithTheStandardLibraryHere) {
    for (const JoinCase& join : kJoinCases) {
        // The expected columns are not read here.
        EXPECT_EQ(joinPath(join.folder, join.name),
                  (std::filesystem::path(join.folder) / std::filesystem::path(join.name)).string())
            << join.folder << " " << join.name;
    }
}

}  // namespace
}  // namespace qbank
