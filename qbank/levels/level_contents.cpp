/*
 * Collects a level file's whole records through the shared level reader and tells a missing file,
 * returned as an empty level, from a failure, which is rethrown.
 */
#include "qbank/levels/level_contents.h"

#include "bank/base/in_out_error.h"
#include "bank/protocols/level_file_reader.h"

namespace qbank {

LevelContents readLevelContents(const std::string& path) {
    LevelContents contents;
    bank::ReadSummary summary;
    try {
        bank::readLevelRecords(
            path, {.readOnly = true, .describeDamage = true}, nullptr,
            [&contents](std::uint64_t, const bank::QuestionRecord& record) {
                contents.records.push_back(record);
            },
            summary);
    } catch (const bank::EInOutError& error) {
        // Without the check of opened, a not-found code raised later in the read would pass for an
        // empty level.
        if (!summary.opened && error.code() == bank::io_code::kFileNotFound) {
            return contents;
        }
        throw;
    }
    contents.exists = true;
    contents.partialBytes = summary.partialBytes;
    return contents;
}

}  // namespace qbank
