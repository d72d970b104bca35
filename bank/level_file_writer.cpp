#include "bank/level_file_writer.h"

#include <functional>

#include "bank/in_out_error.h"
#include "bank/leftover_files.h"
#include "bank/level_file_name.h"
#include "bank/record_file.h"
#include "bank/temporary_file.h"

namespace bank {
namespace {

// Writes the new content into an open file.
using ContentWriter = std::function<void(RecordFile& file)>;

// The replace failed only because the old file cannot be taken away while another program
// (the quiz game) has it open; both files are as they were.
bool refusedWhileHeldOpen(int code) {
    return code == io_code::kSharingViolation || code == io_code::kAccessDenied ||
           code == io_code::kUnableToRemoveReplaced || code == kReplaceNotApplicable;
}

// False when the file has to be rewritten in place instead.
bool replaceThroughTemporaryFile(const std::string& name, const ContentWriter& writeContent) {
    TemporaryFile temporary;
    if (!temporary.create(name)) {
        return false;
    }
    writeContent(temporary.file());
    temporary.file().flush();
    temporary.file().close();
    const int code = fileCalls().replace(temporary.name(), name);
    if (code == 0) {
        temporary.release();
        // The new content is in place now: whatever fails from here on is reported for the
        // level, and never starts a second rewrite.
        if (const int syncCode = fileCalls().syncFolder(name);
            syncCode != 0 && syncCode != io_code::kInvalidParameter &&
            syncCode != io_code::kNotSupported) {
            throw EInOutError(syncCode);
        }
        return true;
    }
    temporary.remove();
    if (refusedWhileHeldOpen(code)) {
        return false;
    }
    throw EInOutError(code);
}

void rewriteGuarded(const std::string& name, const ContentWriter& writeContent) {
    if (replaceThroughTemporaryFile(name, writeContent)) {
        return;
    }
    RecordFile file;
    file.bind(name);
    file.create();
    writeContent(file);
    file.close();
}

}  // namespace

void writeLevelFile(const std::string& name, const QuestionSlots& slots) {
    rewriteGuarded(name, [&slots](RecordFile& file) {
        for (std::size_t slot = 1; slot <= QuestionSlots::kCapacity; ++slot) {
            if (slots[slot].Status() == 1) {
                file.write(slots[slot]);
            }
        }
    });
}

void writeLevelRecords(const std::string& name, std::span<const QuestionRecord> records) {
    recoverEndedRewrites(name);
    rewriteGuarded(name, [records](RecordFile& file) {
        for (const QuestionRecord& record : records) {
            file.write(record);
        }
    });
}

void writeLevelRecords(const std::string& name, std::span<const QuestionRecord> records,
                       std::string_view folder) {
    writeLevelRecords(pathInFolder(folder, name), records);
}

}  // namespace bank
