#pragma once
// The levels that the commit explorations replace as one, their old and new sets, and what
// the next command does first.

#include <functional>
#include <string>
#include <vector>

#include "bank/protocols/level_commit.h"
#include "bank/records/question_record.h"
#include "bank_invariant.h"

namespace bank::explorer {

extern const std::vector<std::string> kCommitted;

// How the new sets compare with the old in length.
enum class NewSetSize {
    kShorter,  // one record where there were two
    kSame,     // two other records: an import that edits texts keeps a level's size
    kTwoBlocks,  // sixteen records, more than a block of the journal (kJournalBlockSize)
};

// Three levels, each with an old and a new set of questions; dane2000.dat is not committed.
struct CommitFixture {
    std::vector<Bytes> old;
    std::vector<Bytes> fresh;
    std::vector<Bytes> restoredOld;
    std::vector<Bytes> restoredFresh;
    Bytes untouched;
    Bytes imported;  // what a single-level import writes to dane500.dat
    std::vector<QuestionRecord> importedRecords;
    ContentLabels labels;

    explicit CommitFixture(NewSetSize size = NewSetSize::kShorter);

    FolderImage start() const;
    std::vector<LevelContent> contents() const;
    // Each level whole, as one of its sets; the level that a second writer rewrites may hold
    // what that writer made of either set too.
    std::vector<LevelExpectation> levels(const std::vector<Bytes>& alsoFor500 = {}) const;
    // The levels that only the commit writes hold all their old sets or all their new ones.
    std::function<std::vector<std::string>(const FolderImage&)> allOldOrAllNew(
        std::vector<std::string> levels = kCommitted) const;
};

// What the next command does first: the commit's recovery, then each level's clean-up.
void nextCommand();
// The same, with what the recovery keeps raised afterwards as the command's report (qbank
// warns of each), so that the files it names are reported.
void nextCommandReportingWhatItKeeps();

// For two processes, which end with no crash: what holds once the next command has run.
std::function<std::vector<std::string>(const FolderImage&)> afterNextCommand(
    ReplaceMode mode, std::function<std::vector<std::string>(const FolderImage&)> check);

}  // namespace bank::explorer
