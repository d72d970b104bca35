#include "qbank/restore_plan.h"

#include "qrestore/in_out_error.h"
#include "qrestore/question_slots.h"
#include "qrestore/record_file.h"

namespace qbank {

RestorePlan planLevelRestore(const std::string& fileName) {
    RestorePlan plan;
    qrestore::RecordFile file;
    file.bind(fileName);
    file.openForReading();
    qrestore::QuestionRecord record;
    for (std::size_t slot = 1; !file.atEnd(); ++slot) {
        if (slot > qrestore::QuestionSlots::kCapacity) {
            throw qrestore::EInOutError(qrestore::io_code::kTooManyRecords);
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
