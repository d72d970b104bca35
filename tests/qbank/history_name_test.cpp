// The names of the history's files: what a name says, read back from the end (a level text
// may hold '-'), and the names that are none of the history's.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "qbank/level_history.h"

namespace qbank {
namespace {

// Each case is checked in both directions: its parts are built into a file name, and that expected
// name is parsed back into the same parts. The tests without parameters cover names the parser
// must refuse, and pass the current time through the same builder and parser.
struct NameCase {
    std::string time;
    // Kept as text because it may be empty or hold '-' itself.
    std::string level;
    std::string command;
    // 1 adds nothing to the name; from 2 on the number follows the command, as in "-import-2".
    unsigned sequence;
    std::string fileName;
};

class HistoryNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(HistoryNameTest, IsMadeAndReadBack) {
    const NameCase& c = GetParam();
    EXPECT_EQ(historyFileName(c.time, c.level, c.command, c.sequence), c.fileName);

    const std::optional<HistoryEntry> entry = parseHistoryName(c.fileName);
    // Stops the case here, since the lines below dereference the entry.
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->time, c.time);
    EXPECT_EQ(entry->level, c.level);
    EXPECT_EQ(entry->command, c.command);
    EXPECT_EQ(entry->sequence, c.sequence);
    EXPECT_EQ(entry->id + ".dat", c.fileName);
}

// In "dane7-import-2-import" the last part is the command, with no number after it, so the
// sequence is 1 and "7-import-2" is left as the level. Read from the front, it would pass for
// level 7, import 2.
INSTANTIATE_TEST_SUITE_P(
    Names, HistoryNameTest,
    ::testing::Values(
        NameCase{"20261214T071502Z", "500", "import", 1, "20261214T071502Z-dane500-import.dat"},
        NameCase{"20261214T071502Z", "500", "import", 2, "20261214T071502Z-dane500-import-2.dat"},
        NameCase{"20270101T000000Z", "1000000", "restore", 1,
                 "20270101T000000Z-dane1000000-restore.dat"},
        NameCase{"20261214T071502Z", "100", "undo", 17, "20261214T071502Z-dane100-undo-17.dat"},
        // Level texts that look like the parts after them.
        NameCase{"20261214T071502Z", "7-import", "undo", 1,
                 "20261214T071502Z-dane7-import-undo.dat"},
        NameCase{"20261214T071502Z", "7-import-2", "import", 1,
                 "20261214T071502Z-dane7-import-2-import.dat"},
        NameCase{"20261214T071502Z", "", "import", 3, "20261214T071502Z-dane-import-3.dat"}));

TEST(HistoryName, NamesOfOtherFilesAreNotTaken) {
    // "-import-1" is refused because sequence 1 is written without a number, so an entry has just
    // one spelling.
    for (const std::string name :
         {"dane500.dat", "20261214T071502Z-dane500-import.txt", "20261214T071502Z-dane500.dat",
          "20261214T071502Z-dane500-export.dat", "20261214T0715Z-dane500-import.dat",
          "20261214X071502Z-dane500-import.dat", "20261214T071502Z-file500-import.dat",
          "20261214T071502Z-dane500-import-1.dat", "20261214T071502Z-dane500-import-.dat",
          "20261214T071502Z-dane500-import.dat.~qr12", ".dat"}) {
        EXPECT_FALSE(parseHistoryName(name).has_value()) << name;
    }
}

TEST(HistoryName, TimesSortAsTheyHappenedAndReadAsUtc) {
    const std::string now = historyTimeNow();
    ASSERT_TRUE(parseHistoryName(historyFileName(now, "500", "import", 1)).has_value()) << now;
    // Comparing as text works because the digits have fixed widths and run from year to second.
    EXPECT_GT(now, "20240101T000000Z");
    EXPECT_EQ(readableHistoryTime("20261214T071502Z"), "2026-12-14 07:15:02 UTC");
}

}  // namespace
}  // namespace qbank
