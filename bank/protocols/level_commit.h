#pragma once
// Several level files replaced as one: after a crash, a kill or a power cut at any moment,
// every level holds either what it held or what the commit gives it, never a mix of levels.
// The journal's format is commit_journal.h; every file is made and held through the call
// table (files/file_calls.h), and "flush the folder" is syncFolderOf in level_commit.cpp.
//
// The commit, commitLevelFiles():
//   1. For each level: finishInterruptedCommit() and recoverEndedRewrites() clear what earlier
//      commits and rewrites left; the level file is opened and closed (missing is fine: an
//      import's new level); freePreparedName() picks "<level file>.~qc<process id>[-<n>]".
//   2. The journal is created new and held (another journal there: io_code::kCommitPending);
//      its level lines (journalEntries) are written and flushed, then the folder: no prepared
//      file can exist without its line.
//   3. Each prepared file is created new and held, written with the level's new content and
//      flushed; then the folder is flushed.
//   4. Each level with a plan is checked against it (requireUnchanged, level_plan.h):
//      io_code::kLevelChanged otherwise.
//   5. The commit line (journalCommitLine) is written and flushed: from here on the commit
//      only goes forward.
//   6. Each prepared file replaces its level (FileCalls::replace, which lets the writer's lock
//      go only once the file has the level's name); then the folder is flushed.
//   7. The journal is closed and removed while it still holds what was written
//      (OpenFile::closeAndRemoveHolding), and the folder is flushed.
// A step that fails before the first replace of step 6 undoes the commit
// (undoBeforeReplacing: the journal first, then the prepared files) and raises: nothing has
// changed. One that fails after it keeps the journal and the prepared files still to go, and
// raises with a message saying that the next command finishes the commit.
//
// The recovery, finishInterruptedCommit(), which runs before anything reads or writes a level
// file of the folder (bank_recovery.h before every rewrite and restore, qbank before every
// command, and step 1 above):
//   1. A journal that a live commit holds (heldByWriter) is looked at up to 40 times, 50 ms
//      apart; still held: Busy. No journal: NoJournal.
//   2. The journal is read whole (readWhole) and parsed (readJournal); unreadable or damaged:
//      it is kept, with every file it names (Kept).
//   3. Complete: rollForward() finds where each level stands (entryState: new, pending, gone,
//      unknown). An unknown prepared file keeps everything; a prepared file gone while no
//      level holds its new content means nothing was replaced, and the commit is rolled back
//      (step 4); otherwise each pending prepared file replaces its level (openExisting, then
//      replace), and the folder is flushed.
//   4. Cut: rollBack() removes each prepared file that no writer holds and that is empty,
//      zeros only, or exactly what the journal gives it (removeRead: only while its name still
//      holds the file read); any other is kept and named. The levels were never touched.
//   5. With nothing kept, the journal is removed while it holds what was read, and the folder
//      is flushed: RolledForward or RolledBack.
// An EInOutError on the way keeps the journal for the next command (Kept).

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
// nothing has changed.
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
