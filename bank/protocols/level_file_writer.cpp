#include "bank/protocols/level_file_writer.h"

#include <functional>
#include <optional>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/files/record_file.h"
#include "bank/files/temporary_file.h"
#include "bank/protocols/bank_recovery.h"
#include "bank/protocols/leftover_files.h"
#include "bank/protocols/level_plan.h"

namespace bank {
namespace {

// Writes the new content into an open file.
using ContentWriter = std::function<void(RecordFile& file)>;

// A temporary file taken away before its replace (another process's clean-up between its
// creation and its lock, or, on Windows, between its close and ReplaceFileW): the rewrite
// starts again this often.
constexpr int kRewriteAttempts = 3;

// The replace failed only because the old file cannot be taken away while another program
// (the quiz game) has it open, or because it is a link; both files are as they were.
bool replaceMustGoInPlace(int code) {
    return code == io_code::kSharingViolation || code == io_code::kAccessDenied ||
           code == io_code::kUnableToRemoveReplaced || code == kReplaceNotApplicable;
}

bool fileMissing(const std::string& name) {
    FileHandle handle{};
    const int code = fileCalls().openReadOnly(name, handle);
    if (code == 0) {
        fileCalls().close(handle);
    }
    return code == io_code::kFileNotFound;
}

enum class Attempt { Done, InPlace, Again };

Attempt replaceThroughTemporaryFile(const std::string& name, const ContentWriter& writeContent,
                                    const PlannedLevel* planned) {
    TemporaryFile temporary;
    if (const int code = temporary.create(name); code != 0) {
        // A folder that takes no new file is rewritten in place; nothing else is.
        if (code == io_code::kAccessDenied) {
            return Attempt::InPlace;
        }
        throw EInOutError(code);
    }
    writeContent(temporary.file());
    temporary.file().flush();
    // Our file is in the folder and held: another writer that looks from now on sees it.
    if (planned != nullptr) {
        requireUnchanged(name, *planned, splitPath(temporary.name()).name);
    }
    // The replace closes the file once it has the level's name: until then the writer's lock
    // keeps every other process's clean-up away from it.
    const int code = fileCalls().replace(temporary.handOver(), temporary.name(), name);
    if (code == 0) {
        temporary.release();
        // The new content is in place now: whatever fails from here on is reported for the
        // level, and never starts a second rewrite. A folder flush that the file system does
        // not offer leaves the rename as durable as it makes it; any other failure (EIO,
        // ENOSPC, EROFS ...) is the level's.
        if (const int syncCode = fileCalls().syncFolder(name);
            syncCode != 0 && !isUnsupported(syncCode)) {
            throw EInOutError(syncCode);
        }
        return Attempt::Done;
    }
    // The temporary file was taken away, or the level's name was taken back from the replace
    // (another process's clean-up put the old file back): the level file holds what it held,
    // and the rewrite starts again.
    if ((code == io_code::kFileNotFound || code == io_code::kUnableToMoveReplacement2) &&
        !fileMissing(name)) {
        if (fileMissing(temporary.name())) {
            temporary.release();
        } else {
            temporary.remove();
        }
        return Attempt::Again;
    }
    temporary.remove();
    if (replaceMustGoInPlace(code)) {
        return Attempt::InPlace;
    }
    throw EInOutError(code);
}

RewriteOutcome rewriteGuarded(const std::string& name, const ContentWriter& writeContent,
                              const PlannedLevel* planned) {
    for (int attempt = 1; attempt <= kRewriteAttempts; ++attempt) {
        const Attempt result = replaceThroughTemporaryFile(name, writeContent, planned);
        if (result == Attempt::Done) {
            return {};
        }
        if (result == Attempt::InPlace) {
            break;
        }
        if (attempt == kRewriteAttempts) {
            throw EInOutError(io_code::kFileNotFound);
        }
    }
    // A level file that is also one of our leftover names would take that name's content down
    // with it: the old questions would be nowhere.
    if (const std::optional<std::string> other = leftoverSharingLevelFile(name)) {
        throw EInOutError(io_code::kSecondName,
                          name + " is also named " + *other +
                              " (a put-back ended half-way) and is not rewritten in place, "
                              "which would change both; delete the name " +
                              *other + " (the questions stay in the level file), then try again");
    }
    // No file of ours announces an in-place rewrite: this look narrows the window only.
    if (planned != nullptr) {
        requireUnchanged(name, *planned, {});
    }
    RecordFile file;
    file.bind(name);
    file.create();
    writeContent(file);
    file.flush();
    file.close();
    return RewriteOutcome{.inPlace = true};
}

// A level file that exists must take writing, as the restore's own open asks.
void requireWritableIfPresent(const std::string& name) {
    FileHandle handle{};
    const int code = fileCalls().openExisting(name, handle);
    if (code == 0) {
        fileCalls().close(handle);
        return;
    }
    if (code != io_code::kFileNotFound && code != io_code::kPathNotFound) {
        throw EInOutError(code);
    }
}

}  // namespace

RewriteOutcome writeLevelFile(const std::string& name, const QuestionSlots& slots,
                              const PlannedLevel* planned) {
    return rewriteGuarded(
        name,
        [&slots](RecordFile& file) {
            for (std::size_t slot = 1; slot <= QuestionSlots::kCapacity; ++slot) {
                if (slots[slot].Status() == 1) {
                    file.write(slots[slot]);
                }
            }
        },
        planned);
}

RewriteOutcome writeLevelRecords(const std::string& name, std::span<const QuestionRecord> records) {
    std::vector<CleanUpStep> cleanUp;
    return writeLevelRecords(name, records, cleanUp);
}

RewriteOutcome writeLevelRecords(const std::string& name, std::span<const QuestionRecord> records,
                                 std::vector<CleanUpStep>& cleanUp, const PlannedLevel* planned) {
    cleanUp = recoverLevelFile(name);
    requireWritableIfPresent(name);
    return rewriteGuarded(
        name,
        [records](RecordFile& file) {
            for (const QuestionRecord& record : records) {
                file.write(record);
            }
        },
        planned);
}

RewriteOutcome writeLevelRecords(const std::string& name, std::span<const QuestionRecord> records,
                                 std::string_view folder) {
    return writeLevelRecords(pathInFolder(folder, name), records);
}

}  // namespace bank
