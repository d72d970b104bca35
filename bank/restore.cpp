/*
 * Restores a level by running recovery, reading its file into a fresh slot table, marking the
 * slots available and writing the table back. The operations that take a level text build the path
 * and share that one body. An exception from a step skips the remaining ones, later levels
 * included.
 */
#include "bank/restore.h"

#include <string>

#include "bank/base/level_file_name.h"
#include "bank/protocols/bank_recovery.h"
#include "bank/protocols/level_file_reader.h"
#include "bank/protocols/level_waits.h"
#include "bank/records/prize_levels.h"
#include "bank/records/question_slots.h"

namespace bank {

void restoreLevelFile(const std::string& path, LevelRestore& result, const PlannedLevel* planned) {
    // Cleared first, so a reused result holds nothing from an earlier level if a step below
    // throws.
    result = LevelRestore{};
    // What an earlier rewrite of this file left when its process ended goes first: it may
    // have to put the level file back.
    result.cleanUp = recoverLevelFile(path);
    QuestionSlots slots;
    readLevelFile(path, slots);
    slots.setAllAvailable();
    result.rewrite = writeLevelFile(path, slots, planned);
}

LevelRestore restoreLevelFile(const std::string& path) {
    LevelRestore result;
    restoreLevelFile(path, result);
    return result;
}

void RestoreLevel(std::string_view levelText) {
    RestoreLevel(levelText, {});
}

void RestoreLevel(std::string_view levelText, std::string_view folder) {
    const LevelWaits waits;
    restoreLevelFile(pathInFolder(folder, levelFileName(levelText)));
}

void RestoreAllLevels(const std::function<void()>& OnLevelRestored) {
    RestoreAllLevels(OnLevelRestored, {});
}

void RestoreAllLevels(const std::function<void()>& OnLevelRestored, std::string_view folder) {
    // One object spans the whole loop, not one per level.
    const LevelWaits waits;
    for (const std::uint32_t amount : PrizeLevels) {
        restoreLevelFile(pathInFolder(folder, levelFileName(std::to_string(amount))));
        // An empty function is accepted here; calling it would throw std::bad_function_call.
        if (OnLevelRestored) {
            OnLevelRestored();
        }
    }
}

}  // namespace bank
