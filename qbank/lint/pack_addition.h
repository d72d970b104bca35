#pragma once
// What adding a pack of new questions to a level comes to, worked out from the bank as it is:
// the pack's records numbered, and every reason to refuse them. Pure: the bank's records come
// in, the numbered records and the reasons go out.

#include <cstdint>
#include <string>
#include <vector>

#include "bank/records/question_record.h"
#include "qbank/lint/bank_lint.h"

namespace qbank {

struct PackAddition {
    std::vector<bank::QuestionRecord> added;  // the pack's records, each with its number
    std::uint32_t firstNumber = 0;            // given to the first record that had none
    std::uint32_t lastNumber = 0;             // given to the last; 0 when none was given
    // Questions that the bank or the pack holds already, by lint's rule (the same question
    // after comparisonText, among records whose Status is 1): refused unless allowed.
    std::vector<std::string> duplicates;
    // Refused always: a number in use, a level over what it holds, no number left to give.
    std::vector<std::string> problems;
};

// The pack (`pack`, its records in order; `unnumbered`, those that left their number out)
// added after the records of `level` in `bank`, every level of the bank (that one too) with
// its records. The records without a number take the next free ones: one above the highest
// number of the bank and of the pack, in the pack's order. Messages name a pack's record as
// "<packName> record <n>" and a bank's as lint does ("100 #1 number 1").
PackAddition planPackAddition(const std::vector<LevelRecords>& bank, const std::string& level,
                              std::vector<bank::QuestionRecord> pack,
                              const std::vector<std::size_t>& unnumbered,
                              const std::string& packName);

}  // namespace qbank
