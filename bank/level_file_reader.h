#pragma once
// The read phase of a level's restore.

#include <string>

#include "bank/question_slots.h"

namespace bank {

// Reads every record of the named file into slots 1, 2, 3, ... until the end test holds, and
// closes it. A file with more records than the slots hold is refused
// (io_code::kTooManyRecords) once the slots are full and the end test still fails: no record
// past the last slot is ever read.
void readLevelFile(const std::string& name, QuestionSlots& slots);

}  // namespace bank
