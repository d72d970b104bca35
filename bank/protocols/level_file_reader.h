#pragma once
// The one read loop over a level file. The restore's read phase, the dry run and inspection
// all read through it, so they cannot disagree about what a file holds; what differs between
// them are the options below.

#include <cstdint>
#include <functional>
#include <string>

#include "bank/records/question_record.h"
#include "bank/records/question_slots.h"

namespace bank {

struct ReadOptions {
    // Open for reading only, sharing everything (RecordFile::openReadOnly), instead of as a
    // restore opens: so a read-only file can be described.
    bool readOnly = false;
    // Describe a damaged file in full instead of refusing it: read on past the last slot, and
    // take a partial last record as the end (its size in ReadSummary::partialBytes) instead of
    // failing with io_code::kReadBeyondEnd. Without it, a file with more records than the
    // slots hold fails with io_code::kTooManyRecords once the slots are full and a whole
    // record is left, and one with a cut record after the last slot fails with
    // io_code::kReadBeyondEnd, as a cut last record does anywhere: no record past the last
    // slot is ever read.
    bool describeDamage = false;
};

// What the loop found, filled in as it goes: after a failure it tells how far it got.
struct ReadSummary {
    bool opened = false;
    std::uint64_t records = 0;       // whole records read
    std::uint64_t partialBytes = 0;  // bytes of a partial last record (describeDamage only)
};

// Called with each whole record in file order; positions count from 1.
using RecordVisitor = std::function<void(std::uint64_t position, const QuestionRecord& record)>;

// Opens the named file, reads it one record per system call until the end, and closes it.
// Record k lands in slot k of `slots` while it fits (nothing is stored when `slots` is null);
// `visit`, when set, sees every whole record. The first failure raises EInOutError.
void readLevelRecords(const std::string& name, const ReadOptions& options, QuestionSlots* slots,
                      const RecordVisitor& visit, ReadSummary& summary);

// The restore's read phase: every record of the named file into slots 1, 2, 3, ...
void readLevelFile(const std::string& name, QuestionSlots& slots);

}  // namespace bank
