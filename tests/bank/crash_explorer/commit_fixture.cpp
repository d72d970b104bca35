/*
 * Builds the bank folder that the commit tests crash and interleave, and the checks that judge how
 * it ends. The constructor makes the question sets and their labels once; start() and contents()
 * give the folder before the commit and what the commit is to write, while levels() and
 * allOldOrAllNew() say which ends are allowed. The commands work on kFolder through whichever
 * MemoryFileSystem is in scope, and afterNextCommand() runs nextCommand() on an end state before
 * it applies a check.
 */
#include "commit_fixture.h"

#include <algorithm>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/protocols/bank_recovery.h"
#include "bank/protocols/leftover_files.h"
#include "bank_fixture.h"
#include "test_support.h"
#include "writer_schedule.h"

namespace bank::explorer {

// Positions here also index old, fresh, restoredOld and restoredFresh, and tests take [1] for
// dane500.dat, so the order matters.
const std::vector<std::string> kCommitted{"dane100.dat", "dane500.dat", "dane1000.dat"};

CommitFixture::CommitFixture(NewSetSize size) {
    const std::uint8_t newRecords = size == NewSetSize::kShorter ? 1
                                    : size == NewSetSize::kSame  ? 2
                                                                 : 16;
    std::uint8_t seed = 10;
    for (const std::string& name : kCommitted) {
        const std::vector<QuestionRecord> before{test::distinctRecord(1, 0, seed),
                                                 test::distinctRecord(1, 0, seed + 1)};
        std::vector<QuestionRecord> after;
        for (std::uint8_t i = 0; i < newRecords; ++i) {
            after.push_back(test::distinctRecord(1, 0, static_cast<std::uint8_t>(seed + 2 + i)));
        }
        // Steps past the seeds this level used, so that no two sets share one: with sixteen new
        // records the levels start at 10, 28 and 46 and end at 63, below the 90 and 95 used
        // further down. The minimum of 8 gives kShorter and kSame the same starts (10, 20, 30),
        // hence the same old sets.
        seed = static_cast<std::uint8_t>(seed + 2 + std::max<std::uint8_t>(newRecords, 8));
        old.push_back(bytesOf(before));
        fresh.push_back(bytesOf(after));
        restoredOld.push_back(test::restoredBytes(before));
        restoredFresh.push_back(test::restoredBytes(after));
        labels.emplace_back(old.back(), "old " + name);
        labels.emplace_back(fresh.back(), "new " + name);
        labels.emplace_back(restoredOld.back(), "restored old " + name);
        labels.emplace_back(restoredFresh.back(), "restored new " + name);
    }
    untouched = bytesOf({test::distinctRecord(1, 1, 90)});
    importedRecords = {test::distinctRecord(1, 1, 95)};
    imported = bytesOf(importedRecords);
    labels.emplace_back(untouched, "dane2000's");
    labels.emplace_back(imported, "imported");
    labels.emplace_back(Bytes{}, "0 bytes");
    labels.emplace_back(Bytes{'n', 'o', 't', 'e', 's'}, "notes");
}

FolderImage CommitFixture::start() const {
    FolderImage folder{{"dane2000.dat", untouched}, {"notes.txt", {'n', 'o', 't', 'e', 's'}}};
    for (std::size_t i = 0; i < kCommitted.size(); ++i) {
        folder[kCommitted[i]] = old[i];
    }
    return folder;
}

std::vector<LevelContent> CommitFixture::contents() const {
    std::vector<LevelContent> levels;
    for (std::size_t i = 0; i < kCommitted.size(); ++i) {
        // The iterator pair keeps zero bytes, where a string made from a bare pointer would end.
        levels.push_back({kCommitted[i], std::string(fresh[i].begin(), fresh[i].end())});
    }
    return levels;
}

// Judges each level by itself, so a mix of old and new levels passes here; allOldOrAllNew() is
// what catches it.
std::vector<LevelExpectation> CommitFixture::levels(const std::vector<Bytes>& alsoFor500) const {
    std::vector<LevelExpectation> expectations;
    for (std::size_t i = 0; i < kCommitted.size(); ++i) {
        std::vector<Bytes> allowed{old[i], fresh[i]};
        if (kCommitted[i] == "dane500.dat") {
            allowed.insert(allowed.end(), alsoFor500.begin(), alsoFor500.end());
        }
        expectations.push_back({kCommitted[i], allowed, false, {}});
    }
    expectations.push_back({"dane2000.dat", {untouched}, false, {}});
    return expectations;
}

std::function<std::vector<std::string>(const FolderImage&)> CommitFixture::allOldOrAllNew(
    std::vector<std::string> levels) const {
    // Holds its own copy of the new sets, so the check may outlive the fixture.
    return [fresh = this->fresh, levels](const FolderImage& end) -> std::vector<std::string> {
        std::size_t newLevels = 0;
        std::string seen;
        for (const std::string& name : levels) {
            // Names must come from kCommitted, since the position found indexes fresh.
            const std::size_t i = static_cast<std::size_t>(
                std::find(kCommitted.begin(), kCommitted.end(), name) - kCommitted.begin());
            const auto file = end.find(name);
            // A missing file or any other content counts as not new, just as the old set does.
            const bool isNew = file != end.end() && file->second == fresh[i];
            newLevels += isNew ? 1 : 0;
            seen += (seen.empty() ? "" : ", ") + name + (isNew ? " new" : " not new");
        }
        // With only dane100.dat new the count is 1 of 3, a violation; 0 and 3 pass.
        if (newLevels != 0 && newLevels != levels.size()) {
            return {"the commit is half done: " + seen};
        }
        return {};
    };
}

void nextCommand() {
    finishInterruptedCommit(kFolder);
    for (const std::string& name : kCommitted) {
        recoverLevelFile(pathInFolder(kFolder, name));
    }
}

void nextCommandReportingWhatItKeeps() {
    const CommitRecovery recovery = finishInterruptedCommit(kFolder);
    for (const std::string& name : kCommitted) {
        recoverEndedRewrites(pathInFolder(kFolder, name));
    }
    std::string report;
    for (const std::string& kept : recovery.kept) {
        report += kept + "\n";
    }
    // Raised only after the loop over the levels, so a kept file does not stop their clean-up.
    if (!report.empty()) {
        throw EInOutError(io_code::kCommitPending, report);
    }
}

std::function<std::vector<std::string>(const FolderImage&)> afterNextCommand(
    ReplaceMode mode, std::function<std::vector<std::string>(const FolderImage&)> check) {
    return [mode, check](const FolderImage& end) {
        MemoryFileSystem files(end, mode);
        {
            const CallsScope scope(files);
            runAlone({70009, nextCommand});
        }
        std::vector<std::string> violations = check(files.image());
        for (std::string& violation : violations) {
            violation = "after the next command: " + violation;
        }
        return violations;
    };
}

}  // namespace bank::explorer
