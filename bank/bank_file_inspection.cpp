/*
 * Runs the shared read loop over one bank file, counting records as they pass, then folds the
 * loop's summary and the code of an EInOutError raised on the way into one report.
 */
#include "bank/bank_file_inspection.h"

#include "bank/base/in_out_error.h"

namespace bank {

bool BankFileReport::tooManyRecords() const {
    return records > QuestionSlots::kCapacity;
}

BankFileReport inspectBankFile(const std::string& name, const RecordVisitor& visit) {
    BankFileReport report;
    // Declared outside the try, because the lines after the catch read it even when the loop ended
    // in an exception.
    ReadSummary summary;
    try {
        readLevelRecords(
            name, ReadOptions{.readOnly = true, .describeDamage = true}, nullptr,
            [&](std::uint64_t position, const QuestionRecord& record) {
                if (record.Available() == 1) {
                    ++report.available;
                }
                // Independent of the test above: a record with Available 1 and Status 0 adds one
                // to both counts.
                if (record.Status() != 1) {
                    ++report.dropped;
                }
                if (visit) {
                    visit(position, record);
                }
            },
            summary);
    } catch (const EInOutError& error) {
        report.errorCode = error.code();
    }
    report.opened = summary.opened;
    // Windows tells a missing folder on the way from a missing file; both mean no file.
    report.exists = summary.opened || (report.errorCode != io_code::kFileNotFound &&
                                       report.errorCode != io_code::kPathNotFound);
    report.records = summary.records;
    report.partialBytes = summary.partialBytes;
    report.leftovers = leftoverFiles(name);
    return report;
}

}  // namespace bank
