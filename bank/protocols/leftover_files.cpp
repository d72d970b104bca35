#include "bank/protocols/leftover_files.h"

#include <algorithm>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/files/file_calls.h"
#include "bank/files/temporary_file.h"
#include "bank/protocols/level_waits.h"
#include "bank/records/question_record.h"

namespace bank {
namespace {

constexpr std::string_view kMarker = ".~qr";
constexpr std::string_view kCommitMarker = ".~qc";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips one or more digits at the front; false when there is none.
bool skipDigits(std::string_view& rest) {
    std::size_t count = 0;
    while (count < rest.size() && isDigit(rest[count])) {
        ++count;
    }
    rest.remove_prefix(count);
    return count > 0;
}

// The part of `entry` after the temporary name's fixed front for `fileName`, or nothing.
std::optional<std::string_view> afterFront(std::string_view entry, std::string_view fileName) {
    if (entry.size() > fileName.size() && entry.starts_with(fileName) &&
        entry.substr(fileName.size()).starts_with(kMarker)) {
        return entry.substr(fileName.size() + kMarker.size());
    }
    const std::string shortFront = shortTemporaryPrefix(fileName);
    if (entry.starts_with(shortFront)) {
        return entry.substr(shortFront.size());
    }
    return std::nullopt;
}

// The names in the folder of the file at `path`, in order; none when it cannot be listed.
std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    if (fileCalls().listFolder(splitPath(path).folder, names) != 0) {
        return {};
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What the system says of the file at `path` when it is opened for reading: 0 when it opens.
int openCode(const std::string& path) {
    FileHandle handle{};
    const int code = fileCalls().openReadOnly(path, handle);
    if (code == 0) {
        fileCalls().close(handle);
    }
    return code;
}

// The identity of the file at `path`, when it opens.
std::optional<FileIdentity> identityOf(const std::string& path) {
    FileHandle handle{};
    if (fileCalls().openReadOnly(path, handle) != 0) {
        return std::nullopt;
    }
    FileIdentity identity;
    const int code = fileCalls().identity(handle, identity);
    fileCalls().close(handle);
    if (code != 0) {
        return std::nullopt;
    }
    return identity;
}

// The fingerprint of the file at `path`, when it opens and the system tells.
std::optional<FileFingerprint> fingerprintAt(const std::string& path) {
    FileHandle handle{};
    if (fileCalls().openReadOnly(path, handle) != 0) {
        return std::nullopt;
    }
    std::optional<FileFingerprint> fingerprint = fingerprintOf(handle);
    fileCalls().close(handle);
    return fingerprint;
}

// Whether the two names are one file now.
bool oneFile(const std::string& first, const std::string& second) {
    const std::optional<FileIdentity> a = identityOf(first);
    return a && a == identityOf(second);
}

// A backup that can go back: it opens, holds whole records only, and has a write time.
struct BackupState {
    bool complete = false;
    std::uint64_t written = 0;
};

BackupState backupState(const std::string& path) {
    BackupState state;
    FileHandle handle{};
    if (fileCalls().openReadOnly(path, handle) != 0) {
        return state;
    }
    std::uint64_t size = 0;
    state.complete = fileCalls().size(handle, size) == 0 && size % QuestionRecord::kSize == 0 &&
                     fileCalls().modified(handle, state.written) == 0;
    fileCalls().close(handle);
    return state;
}

// Whether a writer may hold the file: its lock says so, or it cannot be asked.
bool heldNow(const std::string& path) {
    bool held = true;
    return fileCalls().heldByWriter(path, held) == 0 && held;
}

// A backup beside the level file that a live writer holds: a replace between its two moves
// (the writer holds the old file, now under the backup name, until the new one is in place).
bool replaceUnderWay(const std::string& path) {
    const std::string folder = splitPath(path).folder;
    const std::vector<LeftoverFile> leftovers = leftoverFiles(path);
    return std::any_of(leftovers.begin(), leftovers.end(), [&](const LeftoverFile& leftover) {
        return leftover.backup && heldNow(pathInFolder(folder, leftover.name));
    });
}

// A replace's two moves follow each other at once; these leave it time under heavy load.
constexpr int kLooksWhileReplaced = 20;
constexpr unsigned kPauseWhileReplacedMs = 50;

}  // namespace

const char* const kBackupAdvice =
    "a backup of the level's earlier questions, left by a rewrite that ended before it could "
    "delete it; compare it with the level file, keep what you need under the level file's "
    "name, then delete it";

std::optional<std::string> leftoverSharingLevelFile(const std::string& path) {
    const std::optional<FileIdentity> level = identityOf(path);
    if (!level) {
        return std::nullopt;
    }
    const std::string folder = splitPath(path).folder;
    for (const LeftoverFile& leftover : leftoverFiles(path)) {
        if (identityOf(pathInFolder(folder, leftover.name)) == level) {
            return leftover.name;
        }
    }
    return std::nullopt;
}

std::optional<LeftoverFile> leftoverOf(std::string_view entry, std::string_view fileName) {
    // A replace's backup of a commit's prepared file ("<file>.~qc<id>b") is the old level
    // file as any backup is; the prepared file itself is the commit journal's.
    const bool ofCommit = entry.size() > fileName.size() && entry.starts_with(fileName) &&
                          entry.substr(fileName.size()).starts_with(kCommitMarker);
    std::optional<std::string_view> rest =
        ofCommit ? std::optional<std::string_view>(entry.substr(fileName.size() +
                                                                kCommitMarker.size()))
                 : afterFront(entry, fileName);
    if (!rest || !skipDigits(*rest)) {
        return std::nullopt;
    }
    if (rest->starts_with('-')) {
        rest->remove_prefix(1);
        if (!skipDigits(*rest)) {
            return std::nullopt;
        }
    }
    bool backup = false;
    // A backup name: one "b" or "b<n>" group per replace that backed up this name.
    while (rest->starts_with('b')) {
        rest->remove_prefix(1);
        skipDigits(*rest);
        backup = true;
    }
    if (!rest->empty()) {
        return std::nullopt;
    }
    return LeftoverFile{std::string(entry), backup, ofCommit && !backup};
}

std::vector<LeftoverFile> leftoverFiles(const std::string& path) {
    const std::string fileName = splitPath(path).name;
    std::vector<LeftoverFile> leftovers;
    for (const std::string& entry : folderEntries(path)) {
        if (std::optional<LeftoverFile> leftover = leftoverOf(entry, fileName)) {
            leftovers.push_back(std::move(*leftover));
        }
    }
    return leftovers;
}

int openLevelFileThroughReplaces(const std::string& path, const std::function<int()>& open) {
    int code = open();
    if (code != io_code::kFileNotFound || waitedInVainBefore(path)) {
        return code;
    }
    int look = 1;
    for (; code == io_code::kFileNotFound && look < kLooksWhileReplaced && replaceUnderWay(path);
         ++look) {
        fileCalls().pause(kPauseWhileReplacedMs);
        code = open();
    }
    if (code == io_code::kFileNotFound && look == kLooksWhileReplaced) {
        noteWaitedInVain(path);
    }
    return code;
}

std::vector<CleanUpStep> planCleanUp(const std::string& path) {
    std::vector<CleanUpStep> steps;
    if (leftoverFiles(path).empty()) {
        return steps;
    }
    const std::string folder = splitPath(path).folder;
    // A backup is put back only when the level's name stays free, not between the two
    // moves of another process's replace; what is left is listed once that is over.
    const int levelCode = openLevelFileThroughReplaces(path, [&path] { return openCode(path); });
    const std::vector<LeftoverFile> leftovers = leftoverFiles(path);
    // Only a level file that opens holds the level's questions (not a folder of that name).
    bool levelThere = levelCode == 0;
    // The newest complete backup goes back when the level's name is free.
    std::optional<std::size_t> newest;
    std::uint64_t newestTime = 0;
    if (isMissing(levelCode)) {
        for (std::size_t i = 0; i < leftovers.size(); ++i) {
            if (!leftovers[i].backup) {
                continue;
            }
            const BackupState state = backupState(pathInFolder(folder, leftovers[i].name));
            if (state.complete && (!newest || state.written > newestTime)) {
                newest = i;
                newestTime = state.written;
            }
        }
        levelThere = newest.has_value();
    }
    const std::optional<FileIdentity> levelIdentity =
        levelCode == 0 ? identityOf(path) : std::nullopt;
    for (std::size_t i = 0; i < leftovers.size(); ++i) {
        const LeftoverFile& leftover = leftovers[i];
        CleanUpStep step{leftover, CleanUpAction::Leave, {}, false, std::nullopt};
        // One look at the file tells both whether it is the level file under a second name
        // and, for a removal, which file the removal may take.
        const std::optional<FileFingerprint> found =
            fingerprintAt(pathInFolder(folder, leftover.name));
        if (levelIdentity && found && found->identity == *levelIdentity) {
            step.action = CleanUpAction::Remove;
            step.sameFileAsLevel = true;
            step.reason =
                "a second name of the level file itself (a put-back ended between its two "
                "steps); only the name goes, the questions stay in the level file";
        } else if (leftover.prepared) {
            step.reason =
                "the new content that an import --all prepared for this level; while the "
                "import's journal (qbank-commit.journal) is there, it decides; without it, this "
                "never took the level file's place: compare, then delete it";
        } else if (leftover.backup) {
            if (newest == i) {
                step.action = CleanUpAction::PutBack;
                step.reason = "the level file is missing; this is its newest complete backup";
            } else {
                step.reason = kBackupAdvice;
            }
        } else {
            bool held = true;
            const int code = fileCalls().heldByWriter(pathInFolder(folder, leftover.name), held);
            if (code == 0 && held) {
                step.reason = "a rewrite of the level is writing it now";
            } else if (code != 0 && !isMissing(code)) {
                step.reason = "cannot tell whether a rewrite is writing it";
            } else if (levelThere && levelCode == 0 && heldNow(path)) {
                // A writer holds the level file from its temporary file's close until its
                // replace is done: this is that writer's new content.
                step.reason = "a rewrite of the level is replacing the level file with it now";
            } else if (!levelThere) {
                step.reason =
                    "the new content of a rewrite that ended before it took the level file's "
                    "place, and there is no level file; compare, then keep or delete it";
            } else {
                step.action = CleanUpAction::Remove;
                step.reason = "left by a rewrite that ended; the level file is there";
            }
        }
        if (step.action == CleanUpAction::Remove) {
            step.fingerprint = found;
        }
        steps.push_back(std::move(step));
    }
    // Put back first, so that a removal is only ever beside a level file.
    std::stable_partition(steps.begin(), steps.end(), [](const CleanUpStep& step) {
        return step.action == CleanUpAction::PutBack;
    });
    return steps;
}

std::vector<CleanUpStep> recoverEndedRewrites(const std::string& path) {
    std::vector<CleanUpStep> steps = planCleanUp(path);
    const std::string folder = splitPath(path).folder;
    bool levelThere = true;
    for (CleanUpStep& step : steps) {
        const std::string leftoverPath = pathInFolder(folder, step.file.name);
        if (step.action == CleanUpAction::PutBack) {
            const int code = fileCalls().moveNoReplace(leftoverPath, path);
            if (code != 0) {
                step.action = CleanUpAction::Leave;
                step.reason = "could not go back under the level file's name (" +
                              inOutErrorMessage(code) + "); " + kBackupAdvice;
                levelThere = !isMissing(openCode(path));
            } else {
                // A crash before the folder is flushed leaves the backup under its own name,
                // which the next clean-up finds again.
                fileCalls().syncFolder(path);
            }
        } else if (step.action == CleanUpAction::Remove) {
            if (!levelThere) {
                step.action = CleanUpAction::Leave;
                step.reason = "kept: the level file is missing";
            } else if (step.sameFileAsLevel && !oneFile(leftoverPath, path)) {
                // Another process changed the level file meanwhile: this is a file of its own.
                step.action = CleanUpAction::Leave;
                step.sameFileAsLevel = false;
                step.reason =
                    "kept: the level file was replaced meanwhile, so this is a file of "
                    "its own now";
            } else if (!step.fingerprint || !removeIfStill(leftoverPath, *step.fingerprint)) {
                step.action = CleanUpAction::Leave;
                step.reason = isMissing(openCode(leftoverPath))
                                  ? "no longer there: another process took it meanwhile"
                                  : "could not be removed, or another file took its name "
                                    "meanwhile";
            }
        }
    }
    return steps;
}

}  // namespace bank
