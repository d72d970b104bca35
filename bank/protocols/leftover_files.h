#pragma once
// What a rewrite of a level file can leave beside it when its process ends early (killed, or
// the power went), and the clean-up that the next rewrite of the level does first.
//
// Names: a commit's prepared file "<level file>.~qc<process id>[-<n>]" (left to its journal,
// and listed); the temporary file "<level file>.~qr<process id>", or with "-<n>" after the id, or,
// when the level file's name is too long for that, the short form "~qr<hash>.<id>[-<n>]"
// (temporary_file.h); a Windows replace's backup of the old content is a temporary name
// followed by "b", "b1" ... "b15", and a backup of a backup adds another such group ("…bb").
//
// The rule: a file that may hold a level's questions (the level file, a backup, a complete
// temporary file) is never deleted or overwritten except by a completed replace of its level.
// So the clean-up never deletes a backup; it puts the newest complete one back, with a move
// that never overwrites, only when the level's name is free, and leaves the others for a
// person to compare and delete. A temporary file goes only when no writer holds it (a lock,
// not a process id: FileCalls::heldByWriter) and the level file is there to hold the level's
// questions.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/files/file_fingerprint.h"

namespace bank {

// What a backup is and what a person does with it, for every report that names one.
extern const char* const kBackupAdvice;

struct LeftoverFile {
    std::string name;     // the entry's name in the level file's folder
    bool backup = false;  // the old content, kept by a replace that ended before deleting it
    // The new content that a commit of several levels prepared ("<file>.~qc<id>"): its
    // journal's to put in place or remove (level_commit.h), never the clean-up's.
    bool prepared = false;
};

// What the name `entry` says when it is a temporary file or a backup of the level file named
// `fileName` (no folder part).
std::optional<LeftoverFile> leftoverOf(std::string_view entry, std::string_view fileName);

// The temporary files and backups beside the level file at `path` (folder and name, UTF-8),
// in name order; none when the folder cannot be listed.
std::vector<LeftoverFile> leftoverFiles(const std::string& path);

enum class CleanUpAction {
    PutBack,  // a backup goes back under the level file's name, which is free
    Remove,   // a temporary file whose writer has ended, beside the level file
    Leave,    // kept for a person (a backup, or a temporary file that may be needed)
};

struct CleanUpStep {
    LeftoverFile file;
    CleanUpAction action = CleanUpAction::Leave;
    std::string reason;  // for people: why this action
    // The leftover is a second name of the level file itself (one file, two names: a put-back
    // by link and unlink that ended between the two): removing the name loses nothing.
    bool sameFileAsLevel = false;
    // The file as it was judged (PutBack and Remove): a removal takes the name only while it
    // still holds that file, not one that took the name meanwhile.
    std::optional<FileFingerprint> fingerprint;
};

// A Windows replace moves the old level file to a backup name, then the new one to the
// level's name: for that moment the level file is missing and a backup lies beside it, which
// the writer holds (FileCalls::heldByWriter) until the replace is done. So a level file that
// `open` reports missing (io_code::kFileNotFound) while a held backup lies beside it is looked
// for again after a short pause, for about a second; beside backups that no writer holds (a
// crash left them) it is missing at once, and so is a level that the same command already
// waited for in vain (level_waits.h). Returns the last code of `open` (0 when it opened).
int openLevelFileThroughReplaces(const std::string& path, const std::function<int()>& open);

// The name of a leftover beside the level file at `path` that is the level file itself under
// a second name, if any: such a level file must not be rewritten in place, which would
// rewrite the "backup" with it.
std::optional<std::string> leftoverSharingLevelFile(const std::string& path);

// What the clean-up would do now for the level file at `path`, without changing anything.
std::vector<CleanUpStep> planCleanUp(const std::string& path);

// Does the clean-up before a rewrite reads the level file, and tells what it did: a step
// whose put-back or removal failed (the file is busy, or the name was taken meanwhile) is
// reported as left. Tidying up never fails the rewrite. An interrupted commit of several
// levels must be finished first: a rewrite calls recoverLevelFile (bank_recovery.h), which
// does both.
std::vector<CleanUpStep> recoverEndedRewrites(const std::string& path);

}  // namespace bank
