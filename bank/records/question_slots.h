#pragma once
// QuestionSlots: the working table of one level's restore, 3500 record slots numbered from 1.
// One allocation of 980,000 bytes per table (too big for a thread's stack on Windows); nothing
// is allocated per record.

#include <cstddef>
#include <memory>

#include "bank/records/question_record.h"

namespace bank {

class QuestionSlots {
  public:
    static constexpr std::size_t kCapacity = 3500;

    // Every slot empty: Status 0, Number its own slot number, the five text lengths 0,
    // Extra 0, Available 0.
    QuestionSlots();

    // slotNumber runs from 1 to kCapacity.
    QuestionRecord& operator[](std::size_t slotNumber) { return slots_[slotNumber - 1]; }
    const QuestionRecord& operator[](std::size_t slotNumber) const {
        return slots_[slotNumber - 1];
    }

    void setAllAvailable();

  private:
    std::unique_ptr<QuestionRecord[]> slots_;
};

}  // namespace bank
