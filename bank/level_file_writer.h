#pragma once
// The write phase of a level's restore.

#include <span>
#include <string>
#include <string_view>

#include "bank/question_slots.h"

namespace bank {

// Writes every slot whose Status is 1, in slot order, as the whole new content of the named
// file. The content goes to a temporary file in the same folder first, is made durable, and
// then takes the old file's place, so a failure or a crash part-way never loses the old
// questions. Where that replace is refused because another program holds the file open, or
// no temporary file can be made, the file is rewritten in place: created anew (cut to 0
// bytes), written and closed. Either way the first failing step raises EInOutError, and no
// temporary file is left behind. The restore clears up after ended rewrites of the file
// (recoverEndedRewrites) before it reads the file, so this does not.
void writeLevelFile(const std::string& name, const QuestionSlots& slots);

// The same guarded rewrite with exactly `records`, in their order, whatever their Status:
// the new content of a level built elsewhere (an import). It clears up after ended rewrites
// of the file first.
void writeLevelRecords(const std::string& name, std::span<const QuestionRecord> records);
// The same for the file `name` in `folder` (UTF-8; empty: the working directory).
void writeLevelRecords(const std::string& name, std::span<const QuestionRecord> records,
                       std::string_view folder);

}  // namespace bank
