/*
 * Reads a bank file once from front to back and counts what its records hold, handing each one to
 * the caller's visitor on the way. A failure ends the reading with its code in the report, and the
 * counts gathered up to that point stay valid.
 */
#include "qbank/bank_file_inspection.h"

#include "qbank/read_only_file.h"
#include "bank/in_out_error.h"
#include "bank/question_slots.h"

namespace qbank {

bool BankFileReport::tooManyRecords() const {
    return records > bank::QuestionSlots::kCapacity;
}

BankFileReport inspectBankFile(const std::filesystem::path& file, const RecordVisitor& visit) {
    BankFileReport report;
    ReadOnlyFile bank;
    // Any other code, such as a sharing violation, leaves exists true and opened false: the file
    // is there but cannot be read.
    if (const int code = bank.open(file); code != 0) {
        // Windows tells a missing folder on the way from a missing file; both mean no file.
        report.exists =
            code != bank::io_code::kFileNotFound && code != bank::io_code::kPathNotFound;
        report.errorCode = code;
        return report;
    }
    report.exists = true;
    report.opened = true;
    std::uint64_t size = 0;
    if (const int code = bank.size(size); code != 0) {
        report.errorCode = code;
        return report;
    }
    const std::uint64_t wholeRecords = size / bank::QuestionRecord::kSize;
    // A remainder is only noted, not treated as an error: the whole records before it are still
    // read.
    report.partialBytes = size % bank::QuestionRecord::kSize;
    bank::QuestionRecord record;
    for (std::uint64_t position = 1; position <= wholeRecords; ++position) {
        std::size_t done = 0;
        if (const int code = bank.read(record.bytes().data(), bank::QuestionRecord::kSize, done);
            code != 0) {
            report.errorCode = code;
            return report;
        }
        if (done < bank::QuestionRecord::kSize) {
            // The file got shorter while it was read.
            report.errorCode = bank::io_code::kReadBeyondEnd;
            return report;
        }
        ++report.records;
        if (record.Available() == 1) {
            ++report.available;
        }
        if (record.Status() != 1) {
            ++report.dropped;
        }
        // The visitor may be empty; positions count from 1.
        if (visit) {
            visit(position, record);
        }
    }
    return report;
}

}  // namespace qbank
