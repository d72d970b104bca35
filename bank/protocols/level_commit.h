#pragma once
// Several level files replaced as one: after a crash, a kill or a power cut at any moment,
// every level holds either what it held or what the commit gives it, never a mix of levels.
//
// The commit: the journal's lines (commit_journal.h) are written and made durable, with the
// folder; then each level's new content goes to its prepared file, which is flushed and held
// (the writer's lock) until it is replaced; the folder is flushed; the journal's commit line is
// written and flushed. Only then are the prepared files put in the levels' places, one after
// the other; the folder is flushed, and the journal removed.
//
// The recovery, which runs before anything reads or writes a level file of the folder (the
// clean-up before every rewrite calls it, and qbank before every command): a complete journal
// is carried forward (each level whose file does not hold its new content yet gets its
// prepared file, known by its size and hash); a cut journal is undone (each prepared file it
// lists that is empty or holds exactly the content the journal gives it is removed; the levels
// were never touched). A journal that a live commit holds is waited for; a damaged one, and
// every file that cannot be proven the journal's, is kept and named.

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
