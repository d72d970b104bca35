// The names of the history's files: what a name says, read back from the end (a level text
// may hold '-'), the names that are none of the history's, and the one order of the history.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "qbank/levels/level_history.h"

namespace qbank {
namespace {

// Checks the history's name functions on literal names, with no file made. historyFileName builds
// a name from number, time, level and command, parseHistoryName splits one into a HistoryEntry or
// gives an empty optional, and keptBefore orders the entries. Two parameterized suites read
// numbered and unnumbered names, and the plain tests after them cover refused names, sorting and
// the form of times.
struct NameCase {
    std::uint64_t number;
    std::string time;
    std::string level;
    std::string command;
    std::string fileName;
};

class HistoryNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(HistoryNameTest, IsMadeAndReadBack) {
    const NameCase& c = GetParam();
    // Building and reading are each held against the literal name, so a mistake made alike in both
    // cannot cancel out.
    EXPECT_EQ(historyFileName(c.number, c.time, c.level, c.command), c.fileName);

    const std::optional<HistoryEntry> entry = parseHistoryName(c.fileName);
    // ASSERT ends the test here on an empty optional, which the lines below would dereference.
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->number, c.number);
    EXPECT_EQ(entry->time, c.time);
    EXPECT_EQ(entry->level, c.level);
    EXPECT_EQ(entry->command, c.command);
    EXPECT_EQ(entry->id + ".dat", c.fileName);
}

// Numbers are padded to six digits and never cut: 42 gives 000042, while 1234567 keeps its seven.
// In dane7-import-undo the last part is the command, so the level is "7-import"; an empty level
// leaves nothing between "dane" and the command.
INSTANTIATE_TEST_SUITE_P(
    Names, HistoryNameTest,
    ::testing::Values(NameCase{1, "20261214T071502Z", "500", "import",
                               "000001-20261214T071502Z-dane500-import.dat"},
                      NameCase{42, "20270101T000000Z", "1000000", "restore",
                               "000042-20270101T000000Z-dane1000000-restore.dat"},
                      NameCase{1234567, "20261214T071502Z", "100", "undo",
                               "1234567-20261214T071502Z-dane100-undo.dat"},
                      // Level texts that look like the parts after them.
                      NameCase{3, "20261214T071502Z", "7-import", "undo",
                               "000003-20261214T071502Z-dane7-import-undo.dat"},
                      NameCase{4, "20261214T071502Z", "7-import-2", "import",
                               "000004-20261214T071502Z-dane7-import-2-import.dat"},
                      NameCase{5, "20261214T071502Z", "", "import",
                               "000005-20261214T071502Z-dane-import.dat"}));

struct OlderNameCase {
    std::string fileName;
    std::string time;
    std::string level;
    std::string command;
    // Tells apart files of the same second; a name without a suffix counts as 1.
    unsigned sequence;
};

class OlderHistoryNameTest : public ::testing::TestWithParam<OlderNameCase> {};

// Files kept before the history numbered its files are still its own.
TEST_P(OlderHistoryNameTest, IsReadWithoutANumber) {
    const OlderNameCase& c = GetParam();
    const std::optional<HistoryEntry> entry = parseHistoryName(c.fileName);
    ASSERT_TRUE(entry.has_value());
    // Zero marks an entry without a number, which is why a name that spells out 000000 is refused
    // below.
    EXPECT_EQ(entry->number, 0u);
    EXPECT_EQ(entry->time, c.time);
    EXPECT_EQ(entry->level, c.level);
    EXPECT_EQ(entry->command, c.command);
    EXPECT_EQ(entry->sequence, c.sequence);
    EXPECT_EQ(entry->id + ".dat", c.fileName);
}

// Here a last part of digits is the sequence: dane500-import-2 reads as level 500, import, 2. With
// no such part, as in dane7-import-undo, the sequence is 1 and the level still keeps its '-'.
INSTANTIATE_TEST_SUITE_P(Names, OlderHistoryNameTest,
                         ::testing::Values(OlderNameCase{"20261214T071502Z-dane500-import.dat",
                                                         "20261214T071502Z", "500", "import", 1},
                                           OlderNameCase{"20261214T071502Z-dane500-import-2.dat",
                                                         "20261214T071502Z", "500", "import", 2},
                                           OlderNameCase{"20261214T071502Z-dane100-undo-17.dat",
                                                         "20261214T071502Z", "100", "undo", 17},
                                           OlderNameCase{"20261214T071502Z-dane7-import-undo.dat",
                                                         "20261214T071502Z", "7-import", "undo", 1},
                                           OlderNameCase{"20261214T071502Z-dane-import-3.dat",
                                                         "20261214T071502Z", "", "import", 3}));

// Each number and sequence has one accepted spelling: 42 and 0000042 fail where 000042 would do,
// and -1 fails because the first file bears no suffix. The nineteen-digit number is refused
// although it would fit in std::uint64_t.
TEST(HistoryName, NamesOfOtherFilesAreNotTaken) {
    for (const std::string name :
         {"dane500.dat", "20261214T071502Z-dane500-import.txt", "20261214T071502Z-dane500.dat",
          "20261214T071502Z-dane500-export.dat", "20261214T0715Z-dane500-import.dat",
          "20261214X071502Z-dane500-import.dat", "20261214T071502Z-file500-import.dat",
          "20261214T071502Z-dane500-import-1.dat", "20261214T071502Z-dane500-import-.dat",
          "20261214T071502Z-dane500-import.dat.~qr12", ".dat",
          // Numbers as historyFileName never writes them, or a number with a time's sequence.
          "000000-20261214T071502Z-dane500-import.dat", "42-20261214T071502Z-dane500-import.dat",
          "0000042-20261214T071502Z-dane500-import.dat",
          "000042-20261214T071502Z-dane500-import-2.dat", "000042-dane500-import.dat",
          "-20261214T071502Z-dane500-import.dat", "00004x-20261214T071502Z-dane500-import.dat",
          "000042-20261214T071502Z-dane500-import.dat.~qr12", "000042.claim",
          "1234567890123456789-20261214T071502Z-dane500-import.dat"}) {
        EXPECT_FALSE(parseHistoryName(name).has_value()) << name;
    }
}

// The order goes by the history's numbers, never by the times; older, unnumbered files come
// first, by time and then by their sequence within one second.
TEST(HistoryName, FilesGoInTheHistorysOrderWhateverTheirTimes) {
    // Sorting these as text would fail: "1000000-" comes before "999999-" by characters, but after
    // it by number.
    const std::vector<std::string> inOrder{
        "20261214T071502Z-dane500-import.dat",         "20261214T071502Z-dane500-undo-2.dat",
        "20991231T235959Z-dane100-import.dat",  // kept while the clock was far ahead
        "000001-20991231T235959Z-dane500-import.dat",  "000002-20261214T071503Z-dane500-undo.dat",
        "000010-20200101T000000Z-dane500-restore.dat", "999999-20200101T000000Z-dane100-import.dat",
        "1000000-20200101T000000Z-dane100-import.dat",
    };
    std::vector<HistoryEntry> entries;
    // Entries go in backwards, so a comparison that orders nothing cannot pass on input already
    // sorted.
    for (auto name = inOrder.rbegin(); name != inOrder.rend(); ++name) {
        const std::optional<HistoryEntry> entry = parseHistoryName(*name);
        ASSERT_TRUE(entry.has_value()) << *name;
        entries.push_back(*entry);
    }
    // keptBefore has to be a strict weak ordering, or std::sort has undefined behaviour.
    std::sort(entries.begin(), entries.end(), keptBefore);
    std::vector<std::string> sorted;
    for (const HistoryEntry& entry : entries) {
        sorted.push_back(entry.id + ".dat");
    }
    EXPECT_EQ(sorted, inOrder);
}

TEST(HistoryName, TimesReadAsUtc) {
    const std::string now = historyTimeNow();
    ASSERT_TRUE(parseHistoryName(historyFileName(1, now, "500", "import")).has_value()) << now;
    // Fixed width with the year first makes text order the order of time; a machine clock set
    // before 2024 fails here.
    EXPECT_GT(now, "20240101T000000Z");
    // The digits are only regrouped, 071502 to 07:15:02, with no shift to a local zone.
    EXPECT_EQ(readableHistoryTime("20261214T071502Z"), "2026-12-14 07:15:02 UTC");
}

}  // namespace
}  // namespace qbank
