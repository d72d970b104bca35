#include "bank/protocols/level_plan.h"

#include <algorithm>
#include <vector>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/protocols/commit_journal.h"
#include "bank/protocols/leftover_files.h"

namespace bank {
namespace {

bool heldNow(const std::string& path) {
    bool held = true;
    const int code = fileCalls().heldByWriter(path, held);
    return code == 0 ? held : !isMissing(code);
}

// A writer of the level other than this one: its temporary or prepared file held, or any
// such file beside a level file that a replace holds (Windows closes the temporary file just
// before ReplaceFileW, and holds the level file instead until the replace is done).
bool anotherWriterAtWork(const std::string& path, std::string_view ownFile) {
    const std::string folder = splitPath(path).folder;
    const std::vector<LeftoverFile> leftovers = leftoverFiles(path);
    bool levelHeld = false;
    bool levelAsked = false;
    return std::any_of(leftovers.begin(), leftovers.end(), [&](const LeftoverFile& leftover) {
        if (leftover.backup || leftover.name == ownFile) {
            return false;
        }
        if (heldNow(pathInFolder(folder, leftover.name))) {
            return true;
        }
        if (!levelAsked) {
            levelAsked = true;
            levelHeld = heldNow(path);
        }
        return levelHeld;
    });
}

std::string levelName(const std::string& path) {
    return splitPath(path).name;
}

}  // namespace

PlannedLevel planLevel(const std::string& path) {
    std::string bytes;
    return planLevel(path, bytes);
}

PlannedLevel planLevel(const std::string& path, std::string& bytes) {
    bytes.clear();
    PlannedLevel planned;
    FileHandle handle = 0;
    const int opened =
        openLevelFileThroughReplaces(path, [&] { return fileCalls().openReadOnly(path, handle); });
    if (isMissing(opened)) {
        return planned;
    }
    if (opened != 0) {
        throw EInOutError(opened);
    }
    int code = fileCalls().identity(handle, planned.identity);
    if (code == 0) {
        code = fileCalls().size(handle, planned.size);
    }
    if (code == 0) {
        bytes.resize(static_cast<std::size_t>(planned.size));
        for (std::size_t at = 0; code == 0 && at < bytes.size();) {
            std::size_t done = 0;
            code = fileCalls().read(handle, bytes.data() + at, bytes.size() - at, done);
            if (code == 0 && done == 0) {
                code = io_code::kReadBeyondEnd;
            }
            at += done;
        }
    }
    fileCalls().close(handle);
    if (code != 0) {
        throw EInOutError(code);
    }
    planned.exists = true;
    planned.hash = contentHash(bytes);
    return planned;
}

void requireUnchanged(const std::string& path, const PlannedLevel& planned,
                      std::string_view ownFile) {
    if (anotherWriterAtWork(path, ownFile)) {
        throw EInOutError(
            io_code::kLevelChanged,
            levelName(path) + " is being replaced by another writer now; nothing was written");
    }
    // Read after the look for other writers: a replace that ended before it shows here.
    PlannedLevel now;
    try {
        now = planLevel(path);
    } catch (const EInOutError&) {
        now.exists = !planned.exists;  // cannot be read: not what was planned
    }
    if (now != planned) {
        throw EInOutError(io_code::kLevelChanged,
                          levelName(path) + " changed since it was checked; nothing was written");
    }
}

}  // namespace bank
