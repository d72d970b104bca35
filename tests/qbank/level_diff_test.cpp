// The comparison behind diff, import --dry-run and history, on records built in memory: which
// records pair up and by which rule, what counts as changed and as moved, and how each
// differing field reads.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "qbank/levels/level_diff.h"

namespace qbank {
namespace {

using bank::QuestionRecord;

// A record with a number, a question (Windows-1250 bytes) and a first answer.
QuestionRecord record(std::uint32_t number, std::string_view question,
                      std::string_view answer = "a") {
    QuestionRecord made;
    made.setStatus(1);
    made.setNumber(number);
    made.setText(bank::record_field::QuestionText, question);
    made.setText(bank::record_field::AnswerText1, answer);
    return made;
}

QuestionRecord withAvailable(QuestionRecord made, std::uint8_t available) {
    made.setAvailable(available);
    return made;
}

QuestionRecord withGapByte(QuestionRecord made, std::uint8_t value) {
    made.bytes()[263] = value;
    return made;
}

// One expected change: kind, places, number, rule, moved, and "field:old>new" per field.
struct Expected {
    ChangeKind kind;
    std::size_t oldPosition;
    std::size_t newPosition;
    std::uint32_t number;
    MatchRule rule = MatchRule::Number;
    bool moved = false;
    std::vector<std::string> fields = {};
};

struct DiffCase {
    std::string name;
    std::vector<QuestionRecord> before;
    std::vector<QuestionRecord> after;
    std::string summary;
    std::size_t unchanged;
    std::vector<Expected> changes;
};

// A failing case names itself instead of dumping its bytes.
void PrintTo(const DiffCase& c, std::ostream* out) {
    *out << c.name;
}

std::string described(const FieldChange& field) {
    return std::string(rowFieldName(field.field)) + ":" + field.before + ">" + field.after;
}

class LevelDiffTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(LevelDiffTest, PairsAndDescribesEveryDifference) {
    const DiffCase& c = GetParam();
    const LevelDiff diff = diffLevels(c.before, c.after);

    EXPECT_EQ(diffSummary(diff), c.summary);
    EXPECT_EQ(diff.unchanged, c.unchanged);
    EXPECT_EQ(diff.empty(), c.changes.empty());
    ASSERT_EQ(diff.changes.size(), c.changes.size());
    for (std::size_t i = 0; i < c.changes.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        const RecordChange& got = diff.changes[i];
        const Expected& want = c.changes[i];
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.oldPosition, want.oldPosition);
        EXPECT_EQ(got.newPosition, want.newPosition);
        EXPECT_EQ(got.number, want.number);
        if (want.kind == ChangeKind::Changed || want.kind == ChangeKind::Moved) {
            EXPECT_EQ(got.rule, want.rule);
            EXPECT_EQ(got.moved, want.moved);
        }
        std::vector<std::string> fields;
        for (const FieldChange& field : got.fields) {
            fields.push_back(described(field));
        }
        EXPECT_EQ(fields, want.fields);
    }
}

const std::vector<QuestionRecord> kThree{record(1, "one"), record(2, "two"), record(3, "three")};

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDiffTest,
    ::testing::Values(
        DiffCase{"Identical", kThree, kThree, "+0 \u22120 ~0 moved 0", 3, {}},
        DiffCase{"BothEmpty", {}, {}, "+0 \u22120 ~0 moved 0", 0, {}},
        DiffCase{"AllNew",
                 {},
                 {record(5, "x")},
                 "+1 \u22120 ~0 moved 0",
                 0,
                 {{ChangeKind::Added, 0, 1, 5}}},
        // One record at the top shifts every place, yet moves nothing.
        DiffCase{"AddedAtTheTopMovesNothing",
                 kThree,
                 {record(9, "nine"), record(1, "one"), record(2, "two"), record(3, "three")},
                 "+1 \u22120 ~0 moved 0",
                 3,
                 {{ChangeKind::Added, 0, 1, 9}}},
        DiffCase{"RemovedFromTheMiddle",
                 kThree,
                 {record(1, "one"), record(3, "three")},
                 "+0 \u22121 ~0 moved 0",
                 2,
                 {{ChangeKind::Removed, 2, 0, 2}}},
        // Texts read as export decodes them: 0xB9 is "ą" in Windows-1250.
        DiffCase{"TextChangedMatchedByNumber",
                 kThree,
                 {record(1, "one"), record(2, "tw\xB9", "b"), record(3, "three")},
                 "+0 \u22120 ~1 moved 0",
                 2,
                 {{ChangeKind::Changed,
                   2,
                   2,
                   2,
                   MatchRule::Number,
                   false,
                   {"question:two>tw\u0105", "answer1:a>b"}}}},
        // The last record put first: one move, not two.
        DiffCase{"OneRecordMoved",
                 kThree,
                 {record(3, "three"), record(1, "one"), record(2, "two")},
                 "+0 \u22120 ~0 moved 1",
                 2,
                 {{ChangeKind::Moved, 3, 1, 3, MatchRule::Number, true}}},
        DiffCase{"ChangedAndMoved",
                 kThree,
                 {withAvailable(record(3, "three"), 1), record(1, "one"), record(2, "two")},
                 "+0 \u22120 ~1 moved 0",
                 2,
                 {{ChangeKind::Changed, 3, 1, 3, MatchRule::Number, true, {"available:0>1"}}}},
        // A new number on the same content pairs by content, and shows the number's change.
        DiffCase{"RenumberedMatchedByContent",
                 kThree,
                 {record(1, "one"), record(20, "two"), record(3, "three")},
                 "+0 \u22120 ~1 moved 0",
                 2,
                 {{ChangeKind::Changed, 2, 2, 20, MatchRule::Content, false, {"number:2>20"}}}},
        // Numbers that repeat pair by content, in file order, then by question.
        DiffCase{"RepeatedNumbersPairByContentThenQuestion",
                 {record(0, "p"), record(0, "q"), record(0, "r")},
                 {record(0, "r"), record(0, "p"), record(0, "q", "z")},
                 "+0 \u22120 ~1 moved 1",
                 1,
                 {{ChangeKind::Moved, 3, 1, 0, MatchRule::Content, true},
                  {ChangeKind::Changed, 2, 3, 0, MatchRule::Question, false, {"answer1:a>z"}}}},
        // A number that is unique on one side only pairs by something else.
        DiffCase{"NumberRepeatedOnOneSideOnly",
                 {record(5, "x"), record(6, "y")},
                 {record(5, "x"), record(5, "y")},
                 "+0 \u22120 ~1 moved 0",
                 1,
                 {{ChangeKind::Changed, 2, 2, 5, MatchRule::Content, false, {"number:6>5"}}}},
        DiffCase{"NothingInCommon",
                 {record(1, "old")},
                 {record(2, "new")},
                 "+1 \u22121 ~0 moved 0",
                 0,
                 {{ChangeKind::Removed, 1, 0, 1}, {ChangeKind::Added, 0, 1, 2}}},
        // Bytes that belong to no field show as raw.
        DiffCase{"GapByteChanged",
                 {record(1, "q")},
                 {withGapByte(record(1, "q"), 0x7F)},
                 "+0 \u22120 ~1 moved 0",
                 0,
                 {{ChangeKind::Changed, 1, 1, 1, MatchRule::Number, false, {"raw:>263=7f"}}}}),
    [](const ::testing::TestParamInfo<DiffCase>& param) { return param.param.name; });

TEST(LevelDiffCount, DifferingCountsEveryKindButUnchanged) {
    const LevelDiff diff = diffLevels(
        std::vector<QuestionRecord>{record(1, "a"), record(2, "b"), record(3, "c"), record(4, "d")},
        std::vector<QuestionRecord>{record(4, "d"), record(1, "a"), record(2, "B"),
                                    record(5, "e")});
    EXPECT_EQ(diffSummary(diff), "+1 \u22121 ~1 moved 1");
    EXPECT_EQ(diff.differing(), 4u);
    EXPECT_EQ(diff.unchanged, 1u);
}

}  // namespace
}  // namespace qbank
