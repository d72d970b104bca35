#include "bank/protocols/level_file_reader.h"

#include "bank/base/in_out_error.h"
#include "bank/files/record_file.h"
#include "bank/protocols/leftover_files.h"

namespace bank {

void readLevelRecords(const std::string& name, const ReadOptions& options, QuestionSlots* slots,
                      const RecordVisitor& visit, ReadSummary& summary) {
    RecordFile file;
    file.bind(name);
    const int opened = openLevelFileThroughReplaces(name, [&] {
        try {
            if (options.readOnly) {
                file.openReadOnly();
            } else {
                file.openForReading();
            }
        } catch (const EInOutError& error) {
            return error.code();
        }
        return 0;
    });
    if (opened != 0) {
        throw EInOutError(opened);
    }
    summary.opened = true;
    QuestionRecord scratch;
    for (std::uint64_t position = 1;; ++position) {
        const bool fits = position <= QuestionSlots::kCapacity;
        if (!fits && !options.describeDamage) {
            // Every slot is taken: a whole record left has nowhere to go, and a cut one is
            // the cut last record that any read would meet. Nothing past the slots is read.
            const std::uint64_t left = file.bytesLeft();
            if (left >= QuestionRecord::kSize) {
                throw EInOutError(io_code::kTooManyRecords);
            }
            if (left != 0) {
                throw EInOutError(io_code::kReadBeyondEnd);
            }
            break;
        }
        QuestionRecord& record = slots != nullptr && fits ? (*slots)[position] : scratch;
        // The end test and the read in one call: no byte left is the end.
        const std::size_t got = file.readSome(record);
        if (got == 0) {
            break;
        }
        if (got < QuestionRecord::kSize) {
            if (!options.describeDamage) {
                throw EInOutError(io_code::kReadBeyondEnd);
            }
            summary.partialBytes = got;
            break;
        }
        summary.records = position;
        if (visit) {
            visit(position, record);
        }
    }
    file.close();
}

void readLevelFile(const std::string& name, QuestionSlots& slots) {
    ReadSummary summary;
    readLevelRecords(name, ReadOptions{}, &slots, nullptr, summary);
}

}  // namespace bank
