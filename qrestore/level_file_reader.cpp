#include "qrestore/level_file_reader.h"

#include "qrestore/in_out_error.h"
#include "qrestore/record_file.h"

namespace qrestore {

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

}  // namespace qrestore
