/*
 * Builds the question sets, their bytes before and after a restore, and the folder images that the
 * explorations start from. The BankFixture constructor fills the sets for work on one level, and
 * folder() then places them under file names. allLevelsFolder does the same for every prize level
 * and appends to the labels and expectations its caller passes in.
 */
#include "bank_fixture.h"

#include "bank/records/prize_levels.h"
#include "test_support.h"

namespace bank::explorer {

Bytes bytesOf(const std::vector<QuestionRecord>& records) {
    return test::bytesOf(records);
}

BankFixture::BankFixture() {
    const std::vector<QuestionRecord> oldRecords{test::distinctRecord(1, 0, 1),
                                                 test::distinctRecord(0, 0, 2),
                                                 test::distinctRecord(1, 1, 3)};
    old = bytesOf(oldRecords);
    restored = test::restoredBytes(oldRecords);
    importedRecords = {test::distinctRecord(1, 1, 40), test::distinctRecord(1, 1, 41)};
    imported = bytesOf(importedRecords);
    older = bytesOf({test::distinctRecord(1, 1, 60)});
    otherLevel = bytesOf({test::distinctRecord(1, 0, 9)});
    notes = {'n', 'o', 't', 'e', 's'};
    // The empty content has a label too, so a file cut to nothing is described as "0 bytes" and
    // not as unexpected content.
    labels = {{old, "old"},        {restored, "restored old"}, {imported, "imported"},
              {older, "older"},    {otherLevel, "dane100's"},  {notes, "notes"},
              {Bytes{}, "0 bytes"}};
}

FolderImage BankFixture::folder(bool withLevel) const {
    FolderImage result{{"dane100.dat", otherLevel}, {"notes.txt", notes}};
    if (withLevel) {
        // Without the level the file is absent from the image, which is a different start from an
        // empty file.
        result["dane500.dat"] = old;
    }
    return result;
}

FolderImage allLevelsFolder(ContentLabels& labels, std::vector<LevelExpectation>& levels) {
    FolderImage result{{"notes.txt", {'n', 'o', 't', 'e', 's'}}};
    std::uint8_t seed = 100;
    for (const std::uint32_t level : PrizeLevels) {
        const std::vector<QuestionRecord> records{test::distinctRecord(1, 0, seed),
                                                  test::distinctRecord(2, 0, seed + 1)};
        // Each level takes two seeds, 100 and 101 for the first, 102 and 103 for the next, so no
        // two levels share one.
        seed = static_cast<std::uint8_t>(seed + 2);
        const std::string name = "dane" + std::to_string(level) + ".dat";
        const Bytes old = bytesOf(records);
        const Bytes restored = test::restoredBytes(records);
        result[name] = old;
        labels.emplace_back(old, "old " + std::to_string(level));
        labels.emplace_back(restored, "restored " + std::to_string(level));
        // Either the old or the restored set may be found in the file, which may not be missing;
        // once success is reported only the restored set will do.
        levels.push_back({name, {old, restored}, false, {}, {restored}});
    }
    labels.emplace_back(result["notes.txt"], "notes");
    labels.emplace_back(Bytes{}, "0 bytes");
    return result;
}

}  // namespace bank::explorer
