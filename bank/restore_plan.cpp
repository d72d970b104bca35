#include "bank/restore_plan.h"

#include "bank/base/bank_path.h"
#include "bank/protocols/level_file_reader.h"

namespace bank {

void planLevelRestore(const std::string& path, RestorePlan& plan) {
    plan = RestorePlan{};
    plan.cleanUp = planCleanUp(path);
    // The restore would read what the clean-up leaves under the level file's name.
    std::string readFrom = path;
    for (const CleanUpStep& step : plan.cleanUp) {
        if (step.action == CleanUpAction::PutBack) {
            readFrom = pathInFolder(splitPath(path).folder, step.file.name);
        }
    }
    ReadSummary summary;
    readLevelRecords(
        readFrom, ReadOptions{}, nullptr,
        [&plan](std::uint64_t, const QuestionRecord& record) {
            ++(record.Status() == 1 ? plan.kept : plan.dropped);
        },
        summary);
}

}  // namespace bank
