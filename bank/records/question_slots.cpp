/*
 * Builds a table whose slots already carry their own numbers, and marks the whole table available
 * in one pass.
 */
#include "bank/records/question_slots.h"

#include <cstdint>

namespace bank {

QuestionSlots::QuestionSlots() : slots_(std::make_unique<QuestionRecord[]>(kCapacity)) {
    for (std::size_t number = 1; number <= kCapacity; ++number) {
        QuestionRecord& slot = (*this)[number];
        slot.setStatus(0);
        slot.setNumber(static_cast<std::uint32_t>(number));
        // Only the length bytes are set: make_unique has already zeroed the characters.
        for (const ShortStringField field :
             {record_field::QuestionText, record_field::AnswerText1, record_field::AnswerText2,
              record_field::AnswerText3, record_field::AnswerText4}) {
            slot.setTextLength(field, 0);
        }
        slot.setExtra(0);
        slot.setAvailable(0);
    }
}

// Slots that no record filled are marked too, so Available becomes 1 in all 3500.
void QuestionSlots::setAllAvailable() {
    for (std::size_t number = 1; number <= kCapacity; ++number) {
        (*this)[number].setAvailable(1);
    }
}

}  // namespace bank
