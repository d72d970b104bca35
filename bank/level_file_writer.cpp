#include "bank/level_file_writer.h"

#include "bank/in_out_error.h"
#include "bank/record_file.h"
#include "bank/temporary_file.h"

namespace bank {
namespace {

void writeStatusOneSlots(RecordFile& file, const QuestionSlots& slots) {
    for (std::size_t slot = 1; slot <= QuestionSlots::kCapacity; ++slot) {
        if (slots[slot].Status() == 1) {
            file.write(slots[slot]);
        }
    }
}

// The replace failed only because the old file cannot be taken away while another program
// (the quiz game) has it open; both files are as they were.
bool refusedWhileHeldOpen(int code) {
    return code == io_code::kSharingViolation || code == io_code::kAccessDenied ||
           code == io_code::kUnableToRemoveReplaced || code == kReplaceNotApplicable;
}

// False when the file has to be rewritten in place instead.
bool replaceThroughTemporaryFile(const std::string& name, const QuestionSlots& slots) {
    TemporaryFile temporary;
    if (!temporary.create(name)) {
        return false;
    }
    writeStatusOneSlots(temporary.file(), slots);
    temporary.file().flush();
    temporary.file().close();
    const int code = fileCalls().replace(temporary.name(), name);
    if (code == 0) {
        temporary.release();
        return true;
    }
    temporary.remove();
    if (refusedWhileHeldOpen(code)) {
        return false;
    }
    throw EInOutError(code);
}

}  // namespace

void writeLevelFile(const std::string& name, const QuestionSlots& slots) {
    if (replaceThroughTemporaryFile(name, slots)) {
        return;
    }
    RecordFile file;
    file.bind(name);
    file.create();
    writeStatusOneSlots(file, slots);
    file.close();
}

}  // namespace bank
