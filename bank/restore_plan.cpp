#include "bank/restore_plan.h"

#include "bank/level_file_reader.h"

namespace bank {

RestorePlan planLevelRestore(const std::string& fileName) {
    RestorePlan plan;
    ReadSummary summary;
    readLevelRecords(
        fileName, ReadOptions{}, nullptr,
        [&plan](std::uint64_t, const QuestionRecord& record) {
            ++(record.Status() == 1 ? plan.kept : plan.dropped);
        },
        summary);
    return plan;
}

}  // namespace bank
