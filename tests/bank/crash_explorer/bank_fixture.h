#pragma once
// The question sets the explorations work with, and the folders they start from.

#include <string>
#include <vector>

#include "bank/records/question_record.h"
#include "bank_invariant.h"

namespace bank::explorer {

struct BankFixture {
    Bytes old;         // dane500.dat before: kept, dropped and already available records
    Bytes restored;    // the same restored
    Bytes imported;    // what an import writes (restoring it changes nothing)
    Bytes older;       // another old set, of a second backup
    Bytes otherLevel;  // dane100.dat, which no single-level operation may touch
    Bytes notes;       // a file of someone else's in the folder
    std::vector<QuestionRecord> importedRecords;
    ContentLabels labels;

    BankFixture();
    // dane500.dat (unless `withLevel` is false), dane100.dat and the notes.
    FolderImage folder(bool withLevel = true) const;
};

// The fifteen levels, two records each (one that a restore drops), and the notes; with the
// labels "old <level>" and "restored <level>" added to `labels`.
FolderImage allLevelsFolder(ContentLabels& labels, std::vector<LevelExpectation>& levels);

Bytes bytesOf(const std::vector<QuestionRecord>& records);

}  // namespace bank::explorer
