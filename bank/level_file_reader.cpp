#include "bank/level_file_reader.h"

#include "bank/in_out_error.h"
#include "bank/record_file.h"

namespace bank {

void readLevelFile(const std::string& name, QuestionSlots& slots) {
    RecordFile file;
    file.bind(name);
    file.openForReading();
    for (std::size_t slot = 1; slot <= QuestionSlots::kCapacity; ++slot) {
        if (!file.readUnlessAtEnd(slots[slot])) {
            file.close();
            return;
        }
    }
    // Every slot is taken: anything left in the file has nowhere to go.
    if (!file.atEnd()) {
        throw EInOutError(io_code::kTooManyRecords);
    }
    file.close();
}

}  // namespace bank
