/*
 * Makes the questions of a prize level available again by reading its file into slots, marking
 * them all and writing the result back under the same name. One level or the whole set goes
 * through the same routine.
 */
#include "qrestore/restore.h"

#include <string>

#include "qrestore/level_file_name.h"
#include "qrestore/level_file_reader.h"
#include "qrestore/level_file_writer.h"
#include "qrestore/prize_levels.h"
#include "qrestore/question_slots.h"

namespace qrestore {
namespace {

void restoreLevelFile(const std::string& name) {
    QuestionSlots slots;
    readLevelFile(name, slots);
    slots.setAllAvailable();
    writeLevelFile(name, slots);
}

}  // namespace

void RestoreLevel(std::string_view levelText) {
    restoreLevelFile(levelFileName(levelText));
}

// If one level throws, the earlier ones stay rewritten and the later ones are not reached.
void RestoreAllLevels(const std::function<void()>& OnLevelRestored) {
    for (const std::uint32_t amount : PrizeLevels) {
        restoreLevelFile(levelFileName(std::to_string(amount)));
        // Calling an empty std::function would throw.
        if (OnLevelRestored) {
            OnLevelRestored();
        }
    }
}

}  // namespace qrestore
