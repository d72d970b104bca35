#pragma once
// Several level files replaced as one: after a crash, a kill or a power cut at any moment,
// every level holds either what it held or what the commit gives it, never a mix of levels.
// "Flush the folder" is syncFolderOf() in level_commit.cpp; the journal is commit_journal.h.
//
// The commit, commitLevelFiles(), in its steps:
//   1. planCommit(): for each level, finishInterruptedCommit() and recoverEndedRewrites()
//      first; the folder must take locks (where it takes none, a commit that ended could not
//      be told from a live one: io_code::kLocksUnsupported); freePreparedName() picks each
//      level's prepared file "<level file>.~qc<process id>[-<n>]".
//   2. createJournal(): the journal is created new and held by the writer's lock that others
//      must see (one there already: io_code::kCommitPending).
//   3. writePreparedFiles(): the journal's level lines (each level's size, hash and block
//      hashes) are written and flushed, then the folder; each prepared file is created new,
//      held, written and flushed, then the folder; requireUnchanged() (level_plan.h) checks
//      each planned level (io_code::kLevelChanged).
//   4. commitAndReplace(): the commit line is written and flushed, and from here the commit
//      only goes forward; each prepared file replaces its level (FileCalls::replace), then the
//      folder is flushed.
//   5. OpenFile::closeAndRemoveHolding() removes the journal; then the folder is flushed.
// A failure before the first replace of step 4 undoes it all (failCommit(): the journal, then
// the prepared files); after it, the journal stays for the next command.
//
// The recovery, finishInterruptedCommit(), before anything reads or writes a level file of
// the folder (bank_recovery.h, qbank before every command, step 1 above):
//   1. A journal that a live commit holds (heldByWriter) is looked at up to 40 times, 50 ms
//      apart; still held: Busy. One whose lock cannot be asked about is kept and named.
//   2. readWhole() and readJournal(): unreadable or damaged, it is kept with every file it
//      names.
//   3. Complete: rollForward() asks entryState() of each level; a pending prepared file
//      replaces its level; one gone while no level holds its new content means nothing was
//      replaced: rollBack() instead.
//   4. Cut: rollBack() removes each prepared file that no writer holds and that is empty, or
//      exactly what the journal gives it, or its first blocks, each as written or zeros
//      (preparedContent()); the levels were never touched.
//   5. Nothing kept: removeRead() removes the journal; then the folder is flushed.
// What it cannot prove it keeps and names.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/protocols/level_plan.h"

namespace bank {

struct LevelContent {
    std::string levelFile;  // "dane500.dat", in the folder
    std::string bytes;      // its whole new content
    // What the level file held when the new content was planned: the commit goes on only
    // while every level still holds it.
    std::optional<PlannedLevel> planned = std::nullopt;
};

// Commits the levels' new contents in `folder` (UTF-8; empty: the working directory).
// Raises EInOutError at the first failing step: before the first replace nothing has changed
// (the journal and the prepared files are gone); after it, the journal stays and the next
// command of any kind finishes the commit, which the error's message says. A level that no
// longer holds what was planned (io_code::kLevelChanged) is found before the commit line:
// nothing has changed. Where the folder's file system takes no locks it refuses before it
// writes anything (io_code::kLocksUnsupported).
void commitLevelFiles(std::string_view folder, const std::vector<LevelContent>& levels);

struct CommitRecovery {
    enum class Outcome {
        NoJournal,      // nothing to do
        RolledForward,  // a complete journal: every level now holds its new content
        RolledBack,     // a cut journal: its prepared files are gone, the levels untouched
        Kept,           // the journal, or some of its files, could not be proven: see `kept`
        Busy,           // a live commit of another process still holds the journal
    };
    Outcome outcome = Outcome::NoJournal;
    std::vector<std::string> replaced;  // level files given their new content now
    std::vector<std::string> removed;   // prepared files removed, and the journal
    std::vector<std::string> kept;      // "name: why", for people
};

// Finishes or undoes a commit that ended early, in `folder`. Never raises: what it cannot do
// it keeps and names.
CommitRecovery finishInterruptedCommit(std::string_view folder);

}  // namespace bank
