#include "qrestore/level_file_reader.h"

#include "qrestore/in_out_error.h"
#include "qrestore/record_file.h"

namespace qrestore {

void readLevelFile(const std::string& name, QuestionSlots& slots) {
    RecordFile file;
    file.bind(name);
    file.openForReading();
    for (std::size_t slot = 1; !file.atEnd(); ++slot) {
        if (slot > QuestionSlots::kCapacity) {
            throw EInOutError(io_code::kTooManyRecords);
        }
        file.read(slots[slot]);
    }
    file.close();
}

}  // namespace qrestore
