/*
 * Counts what a restore would keep and drop in one level file, which it opens for reading only:
 * Status 1 is kept, other values are dropped.
 */
#include "qbank/restore_plan.h"

#include "bank/in_out_error.h"
#include "bank/question_slots.h"
#include "bank/record_file.h"

namespace qbank {

RestorePlan planLevelRestore(const std::string& fileName) {
    RestorePlan plan;
    bank::RecordFile file;
    file.bind(fileName);
    file.openForReading();
    bank::QuestionRecord record;
    for (std::size_t slot = 1; !file.atEnd(); ++slot) {
        // Slots count from 1, so exactly kCapacity records still pass.
        if (slot > bank::QuestionSlots::kCapacity) {
            throw bank::EInOutError(bank::io_code::kTooManyRecords);
        }
        file.read(record);
        if (record.Status() == 1) {
            ++plan.kept;
        } else {
            ++plan.dropped;
        }
    }
    file.close();
    return plan;
}

}  // namespace qbank
