/*
 * Checks a table of 3500 question records indexed from 1: what a new table holds, that its slots
 * are separate and adjacent, and that marking all of them available leaves Status and Number
 * alone.
 */
#include "bank/records/question_slots.h"

#include <gtest/gtest.h>

namespace bank {
namespace {

TEST(QuestionSlots, EverySlotStartsEmptyWithItsOwnNumber) {
    const QuestionSlots slots;
    for (std::size_t k = 1; k <= QuestionSlots::kCapacity; ++k) {
        const QuestionRecord& slot = slots[k];
        ASSERT_EQ(slot.Status(), 0) << "slot " << k;
        ASSERT_EQ(slot.Number(), k) << "slot " << k;
        // Only the length byte of each text is checked, since a zero there is what makes the text
        // empty.
        for (const ShortStringField field :
             {record_field::QuestionText, record_field::AnswerText1, record_field::AnswerText2,
              record_field::AnswerText3, record_field::AnswerText4}) {
            ASSERT_EQ(slot.bytes()[field.offset], 0) << "slot " << k;
        }
        ASSERT_EQ(slot.Extra(), 0) << "slot " << k;
        ASSERT_EQ(slot.Available(), 0) << "slot " << k;
    }
}

TEST(QuestionSlots, HoldsThirtyFiveHundredSeparateRecords) {
    QuestionSlots slots;
    slots[1].setStatus(1);
    slots[3500].setStatus(2);
    EXPECT_EQ(slots[1].Status(), 1);
    EXPECT_EQ(slots[2].Status(), 0);
    EXPECT_EQ(slots[3499].Status(), 0);
    EXPECT_EQ(slots[3500].Status(), 2);
    // Pointer difference counts records, so 3499 means the slots lie in one unbroken array.
    EXPECT_EQ(&slots[3500] - &slots[1], 3499);
}

TEST(QuestionSlots, SetAllAvailableMarksEverySlotAndNothingElse) {
    QuestionSlots slots;
    slots[17].setStatus(1);
    // 99 differs from the starting number 17, so a call that reset the slot would show.
    slots[17].setNumber(99);
    slots.setAllAvailable();
    for (std::size_t k = 1; k <= QuestionSlots::kCapacity; ++k) {
        ASSERT_EQ(slots[k].Available(), 1) << "slot " << k;
    }
    EXPECT_EQ(slots[17].Status(), 1);
    EXPECT_EQ(slots[17].Number(), 99u);
    EXPECT_EQ(slots[18].Number(), 18u);
}

}  // namespace
}  // namespace bank
