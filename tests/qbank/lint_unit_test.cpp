// The small parts of qbank lint and of status's bar on their own: the comparison form of a
// text, the ignore list, the bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qbank/levels/level_bar.h"
#include "qbank/lint/lint_ignore_list.h"
#include "qbank/text/comparison_text.h"
#include "text_formats/windows1250.h"

namespace qbank {
namespace {

// One row is a pair and a verdict. The test compares only whether the two forms are equal, so a
// row doesn't pin down what either form looks like.
struct SameCase {
    std::string a;  // Windows-1250 bytes
    std::string b;
    bool same;
};

class ComparisonTextTest : public ::testing::TestWithParam<SameCase> {};

TEST_P(ComparisonTextTest, TellsTheSameTextFromAnother) {
    const SameCase& test = GetParam();
    EXPECT_EQ(comparisonText(test.a) == comparisonText(test.b), test.same)
        << comparisonText(test.a) << " / " << comparisonText(test.b);
}

// The rows mark where folding stops: a closing colon or question mark drops out, but the separator
// in "2,5" counts, so it equals "2.5" and not "25". Signs count too, which keeps "-5" from "5" and
// "50%" from "50". "Wis\xB3" and "a." are separate literals because a hex escape takes every hex
// digit that follows, and the letter a is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComparisonTextTest,
    ::testing::Values(
        SameCase{"Stolica Polski to:", "STOLICA POLSKI TO", true},
        SameCase{"Stolica Polski to:", "  stolica   polski\xA0to ? ", true},  // no-break space
        SameCase{"Kto napisa\xB3 \x84Lalk\xEA\x94?", "kto napisa\xB3 \"lalk\xEA\"", true},
        SameCase{"(1) Wis\xB3"
                 "a.",
                 "1 wis\xB3"
                 "a",
                 true},
        SameCase{"\xA5", "\xB9", true},                          // Ą folds to ą
        SameCase{"\xB9", "a", false},                            // ą is not a
        SameCase{"\xA3\xD3\xAF\x8F", "\xB3\xF3\xBF\x9F", true},  // ŁÓŻŹ and łóżź
        SameCase{"\x8C\xC6\xCA\xD1", "\x9C\xE6\xEA\xF1", true},  // ŚĆĘŃ and śćęń
        SameCase{"\xBF\xF3\xB3w", "zolw", false},                // żółw is not zolw
        SameCase{"a \x96 b", "a - b", true},                     // en dash
        SameCase{"a \x97 b", "a-b", false},  // a dash is kept, blanks around it too
        SameCase{"-5", "5", false}, SameCase{"2,5", "2.5", true}, SameCase{"2,5", "25", false},
        SameCase{"50%", "50", false}));

TEST(ComparisonText, IsUtf8FoldedAndTrimmed) {
    // Quotes 84 and 94 vanish, the en dash 96 becomes a plain hyphen, and A5 (Ą) comes out as ą,
    // which is C4 85 in UTF-8. The input is single-byte text, the result is not.
    EXPECT_EQ(comparisonText(" \x84Pan Tadeusz\x94 \x96 \xA5 "), "pan tadeusz - \xC4\x85");
    EXPECT_EQ(comparisonText(" ?! ..."), "");
    EXPECT_EQ(comparisonText(""), "");
}

// Every letter of Windows-1250 folds to a letter of Windows-1250 that folds to itself, and
// exactly the capitals change.
TEST(ComparisonText, FoldsEveryCapitalOfWindows1250AndNothingElse) {
    // These are char32_t strings so that one index is one character, and capital i pairs with
    // small i. Keep both lists in the same order when changing them.
    const std::u32string capitals =
        U"ABCDEFGHIJKLMNOPQRSTUVWXYZŠŚŤŽŹŁĄŞĽŻŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢ";
    const std::u32string smalls =
        U"abcdefghijklmnopqrstuvwxyzšśťžźłąşľżŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ";
    // Stops the test here on unequal lengths, since the loop would otherwise index past the end of
    // the shorter list.
    ASSERT_EQ(capitals.size(), smalls.size());
    for (std::size_t i = 0; i < capitals.size(); ++i) {
        EXPECT_EQ(foldedCase(capitals[i]), smalls[i]) << i;
    }
    int changed = 0;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t character =
            text_formats::windows1250Character(static_cast<std::uint8_t>(byte));
        const char32_t folded = foldedCase(character);
        EXPECT_EQ(foldedCase(folded), folded) << byte;
        EXPECT_TRUE(text_formats::windows1250Byte(folded).has_value()) << byte;
        changed += folded != character ? 1 : 0;
    }
    // The first loop showed that each listed capital changes, so an equal count leaves no room for
    // another character that does. A letter without a listed capital, such as ß, must therefore
    // stay as it is.
    EXPECT_EQ(changed, static_cast<int>(capitals.size()));
}

struct IgnoreCase {
    std::string text;
    std::vector<std::string> entries;  // as ignoreLine writes them
    std::vector<std::string> problems;
};

class IgnoreListTest : public ::testing::TestWithParam<IgnoreCase> {};

TEST_P(IgnoreListTest, GivesEntriesOrLocatedProblems) {
    const IgnoreList list = parseIgnoreList(GetParam().text);
    std::vector<std::string> entries;
    for (const IgnoreEntry& entry : list.entries) {
        entries.push_back(ignoreLine(entry));
    }
    EXPECT_EQ(entries, GetParam().entries);
    EXPECT_EQ(list.problems, GetParam().problems);
}

// Part of the expected messages word for word, so a new, renamed or reordered kind has to be
// changed here as well.
const std::string kKinds =
    "duplicate, same-question, same-answers, empty-text, blanks, control-character, "
    "shared-number, few-available";

INSTANTIATE_TEST_SUITE_P(
    Cases, IgnoreListTest,
    ::testing::Values(
        IgnoreCase{"", {}, {}},
        IgnoreCase{"500:1042:duplicate\n100:*:blanks", {"500:1042:duplicate", "100:*:blanks"}, {}},
        IgnoreCase{"\xEF\xBB\xBF# reviewed\r\n\r\n  200:7:same-question  # on purpose\r\n",
                   {"200:7:same-question"},
                   {}},
        IgnoreCase{"1000000:*:few-available\n0:4294967295:shared-number\n",
                   {"1000000:*:few-available", "0:4294967295:shared-number"},
                   {}},
        IgnoreCase{"500:1:duplicate\n500:1\n500:x:blanks\n0500:1:blanks\n500:1:Duplicate\n"
                   "500:4294967296:blanks\n500:1:few-available\n:1:blanks\n500:1:blanks:x\n",
                   {},
                   {"line 2: expected LEVEL:NUMBER:KIND (e.g. 500:1042:duplicate), not '500:1'",
                    "line 3: NUMBER must be a record's number (0 to 4294967295) or *, not 'x'",
                    "line 4: LEVEL must be a level's amount (e.g. 500), not '0500'",
                    "line 5: KIND must be one of " + kKinds + ", not 'Duplicate'",
                    "line 6: NUMBER must be a record's number (0 to 4294967295) or *, not "
                    "'4294967296'",
                    "line 7: few-available is a finding of the whole level: write "
                    "500:*:few-available",
                    "line 8: LEVEL must be a level's amount (e.g. 500), not ''",
                    "line 9: expected LEVEL:NUMBER:KIND (e.g. 500:1042:duplicate), not "
                    "'500:1:blanks:x'"}},
        IgnoreCase{"500:1:\xC5\xBC\x1B[2J\n",
                   {},
                   {"line 1: KIND must be one of " + kKinds + ", not '???[2J'"}}));

TEST(IgnoreList, IgnoresItsKindOnItsRecordOnly) {
    const IgnoreList list = parseIgnoreList("500:7:blanks\n100:*:duplicate\n200:*:few-available\n");
    // Takes the place as well as the number, although an ignore line can name only the number.
    const auto finding = [](LintKind kind, std::string level, std::uint64_t place,
                            std::uint32_t number) {
        LintFinding result;
        result.kind = kind;
        result.at = RecordPlace{std::move(level), place, number};
        return result;
    };
    EXPECT_TRUE(list.ignores(finding(LintKind::Blanks, "500", 3, 7)));
    // From here each refusal differs from the entry "500:7:blanks" in one part: the number, then
    // the level, then the kind.
    EXPECT_FALSE(list.ignores(finding(LintKind::Blanks, "500", 3, 8)));
    EXPECT_FALSE(list.ignores(finding(LintKind::Blanks, "100", 3, 7)));
    EXPECT_FALSE(list.ignores(finding(LintKind::EmptyText, "500", 3, 7)));
    EXPECT_TRUE(list.ignores(finding(LintKind::Duplicate, "100", 9, 12345)));
    EXPECT_TRUE(list.ignores(finding(LintKind::FewAvailable, "200", 0, 0)));
    // A star frees only the number: level 100 has a star entry, but for another kind.
    EXPECT_FALSE(list.ignores(finding(LintKind::FewAvailable, "100", 0, 0)));
}

struct BarCase {
    std::uint64_t available;
    std::uint64_t used;
    std::uint64_t scale;
    std::string bar;
};

class LevelBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(LevelBarTest, DrawsAvailableThenUsedToTheScale) {
    const BarCase& test = GetParam();
    EXPECT_EQ(levelBar(test.available, test.used, test.scale, kAsciiGlyphs), test.bar);
}

// The bar has 16 cells, filled from the left. With 2 available and 1 used on a scale of 4, that is
// 8 and 4 cells, leaving 4 blank. A scale of 0 gives a blank bar. A count above zero gets at least
// one cell: 1 of 3500 is far less than a cell but still draws one, and 3499 stops at 15 cells so
// that the single used question keeps the last.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelBarTest,
    ::testing::Values(
        BarCase{3500, 0, 3500, "################"}, BarCase{1750, 1750, 3500, "########........"},
        BarCase{0, 1750, 3500, "........        "}, BarCase{0, 0, 3500, "                "},
        BarCase{0, 0, 0, "                "},
        // The last available question and the last used one still show.
        BarCase{1, 3499, 3500, "#..............."}, BarCase{3499, 1, 3500, "###############."},
        BarCase{1, 0, 3500, "#               "}, BarCase{1, 1, 3500, "#.              "},
        BarCase{2, 1, 4, "########....    "}));

TEST(LevelBar, DrawsBlocksForAConsole) {
    // Width is counted in cells, not bytes: each of these glyphs takes three bytes in UTF-8, so
    // the 16 cells make 48 bytes.
    EXPECT_EQ(levelBar(1, 1, 2, kBlockGlyphs),
              "\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588"
              "\u2591\u2591\u2591\u2591\u2591\u2591\u2591\u2591");
}

}  // namespace
}  // namespace qbank
