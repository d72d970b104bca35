#pragma once
// The write phase of a level's restore, and the same guarded rewrite for an import.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bank/protocols/leftover_files.h"
#include "bank/protocols/level_plan.h"
#include "bank/records/question_slots.h"

namespace bank {

// How a level file was rewritten.
struct RewriteOutcome {
    // The content went into the level file itself instead of through a temporary file (it
    // is a link or a reparse point, the folder takes no new file, or another program holds the
    // file so that it cannot be replaced). It was flushed, but a crash part-way through would
    // have lost questions: the caller says so.
    bool inPlace = false;
};

// Writes every slot whose Status is 1, in slot order, as the whole new content of the named
// file. The content goes to a temporary file in the same folder first, is made durable, and
// then takes the old file's place, so a failure or a crash part-way never loses the old
// questions. Only where that replace cannot be done (see RewriteOutcome::inPlace) is the file
// rewritten in place: created anew (cut to 0 bytes), written, flushed and closed. Any other
// failure to set up the temporary file (a name too long, too many open files, an I/O error,
// no free name) is raised, never worked around. The first failing step raises EInOutError,
// and no temporary file is left behind. The restore clears up after ended rewrites of the file
// (recoverLevelFile) before it reads the file, so this does not. With `planned`, the
// new content takes the level's place only while the level holds what was planned against
// (level_plan.h); otherwise EInOutError(io_code::kLevelChanged), and nothing is written.
RewriteOutcome writeLevelFile(const std::string& name, const QuestionSlots& slots,
                              const PlannedLevel* planned = nullptr);

// The same guarded rewrite with exactly `records`, in their order, whatever their Status:
// the new content of a level built elsewhere (an import). It clears up after ended rewrites
// of the file first, and refuses an existing level file that cannot be written (a read-only
// file: io_code::kAccessDenied), as the restore does.
RewriteOutcome writeLevelRecords(const std::string& name, std::span<const QuestionRecord> records);
// The same, telling in `cleanUp` what the clean-up did (filled before the rewrite, so also
// when the rewrite then fails), and with `planned` as writeLevelFile.
RewriteOutcome writeLevelRecords(const std::string& name, std::span<const QuestionRecord> records,
                                 std::vector<CleanUpStep>& cleanUp,
                                 const PlannedLevel* planned = nullptr);
// The same for the file `name` in `folder` (UTF-8; empty: the working directory).
RewriteOutcome writeLevelRecords(const std::string& name, std::span<const QuestionRecord> records,
                                 std::string_view folder);

}  // namespace bank
