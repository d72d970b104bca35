/*
 * Pins the byte layout of a QuestionRecord: little-endian numbers and texts led by a length byte,
 * at fixed offsets. One test fills raw bytes and reads them through the getters. A parameterised
 * suite goes the other way and compares all bytes after a single setter. The last two tests cover
 * texts with non-ASCII bytes and lengths above a field's capacity.
 */
#include "bank/records/question_record.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace bank {
namespace {

using test::distinctRecord;

// The bytes written all differ, so a swapped order or a shifted offset changes a value: 0x01
// followed by 0x02 must read as 0x0201.
TEST(QuestionRecord, ReadsLittleEndianFieldsAtTheirOffsets) {
    QuestionRecord record;
    auto& bytes = record.bytes();
    bytes[0] = 0x01;  // Status
    bytes[1] = 0x02;
    bytes[4] = 0x11;  // Number
    bytes[5] = 0x22;
    bytes[6] = 0x33;
    bytes[7] = 0x44;
    bytes[264] = 0xAB;  // Extra
    bytes[265] = 0xCD;
    bytes[266] = 0x07;  // Available

    EXPECT_EQ(record.Status(), 0x0201);
    EXPECT_EQ(record.Number(), 0x44332211u);
    EXPECT_EQ(record.Extra(), 0xCDAB);
    EXPECT_EQ(record.Available(), 0x07);
}

struct SetterCase {
    const char* name;
    void (*apply)(QuestionRecord&);
    // Offset and new value of each byte that apply must change; a byte at an offset not listed
    // here must keep its value.
    std::vector<std::pair<std::size_t, std::uint8_t>> changedBytes;
};
void PrintTo(const SetterCase& value, std::ostream* out) {
    *out << value.name;
}

class QuestionRecordSetter : public ::testing::TestWithParam<SetterCase> {};

TEST_P(QuestionRecordSetter, WritesOnlyItsOwnBytesLittleEndian) {
    const QuestionRecord before = distinctRecord(7, 9, 3);
    QuestionRecord after = before;
    GetParam().apply(after);

    // Starting from the old bytes makes gaps and leftover text count too: setting "Ab" may change
    // bytes 8, 9 and 10, while the old characters from byte 11 on must survive.
    auto expected = before.bytes();
    for (const auto& [offset, value] : GetParam().changedBytes) {
        expected[offset] = value;
    }
    EXPECT_EQ(after.bytes(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, QuestionRecordSetter,
    ::testing::Values(
        SetterCase{
            "Status", [](QuestionRecord& r) { r.setStatus(0xBEEF); }, {{0, 0xEF}, {1, 0xBE}}},
        SetterCase{"Number",
                   [](QuestionRecord& r) { r.setNumber(0x01020304); },
                   {{4, 0x04}, {5, 0x03}, {6, 0x02}, {7, 0x01}}},
        SetterCase{
            "Extra", [](QuestionRecord& r) { r.setExtra(0x1234); }, {{264, 0x34}, {265, 0x12}}},
        SetterCase{"Available", [](QuestionRecord& r) { r.setAvailable(1); }, {{266, 1}}},
        SetterCase{"QuestionText",
                   [](QuestionRecord& r) { r.setText(record_field::QuestionText, "Ab"); },
                   {{8, 2}, {9, 'A'}, {10, 'b'}}},
        SetterCase{"AnswerText1",
                   [](QuestionRecord& r) { r.setText(record_field::AnswerText1, "x"); },
                   {{159, 1}, {160, 'x'}}},
        SetterCase{"AnswerText2",
                   [](QuestionRecord& r) { r.setText(record_field::AnswerText2, "y"); },
                   {{185, 1}, {186, 'y'}}},
        SetterCase{"AnswerText3",
                   [](QuestionRecord& r) { r.setText(record_field::AnswerText3, "z"); },
                   {{211, 1}, {212, 'z'}}},
        SetterCase{"AnswerText4",
                   [](QuestionRecord& r) { r.setText(record_field::AnswerText4, "w"); },
                   {{237, 1}, {238, 'w'}}}));

TEST(QuestionRecord, ShortStringsAreRawBytesUpToTheirLength) {
    QuestionRecord record = distinctRecord(1, 0, 0);
    const std::string polish = "\xA5\xB9\xE6\xEA";  // Windows-1250 bytes, never converted
    record.setText(record_field::AnswerText2, polish);
    EXPECT_EQ(record.text(record_field::AnswerText2), polish);
    EXPECT_EQ(record.text(record_field::AnswerText3).size(), 7u);
}

TEST(QuestionRecord, AStoredLengthAboveTheCapacityReadsNoFurtherThanTheField) {
    QuestionRecord record;
    // AnswerText1 has its length byte at 159 and room for 25 characters up to 184, so a stored 200
    // must be cut to 25 when read.
    record.setTextLength(record_field::AnswerText1, 200);
    EXPECT_EQ(record.text(record_field::AnswerText1).size(), 25u);
    // The 400 characters are cut to 150, which fill bytes 9 to 158; one more would overwrite the
    // length byte at 159.
    record.setText(record_field::QuestionText, std::string(400, 'q'));
    EXPECT_EQ(record.bytes()[8], 150);
    EXPECT_EQ(record.bytes()[159], 200) << "the next field's length byte must stay untouched";
}

}  // namespace
}  // namespace bank
