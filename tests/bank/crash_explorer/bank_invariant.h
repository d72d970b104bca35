#pragma once
// What must hold of a bank folder once its writers, or a crash and the recovery after it, are
// over: each level's questions are a whole set that one of its writers meant it to hold, or
// the files that hold them are reported by name; no other file changed; every file of ours
// that is left is listed by inspection.

#include <string>
#include <utility>
#include <vector>

#include "memory_file_system.h"

namespace bank::explorer {

struct LevelExpectation {
    std::string name;  // "dane500.dat"
    // What the level's file may hold.
    std::vector<Bytes> allowed;
    bool mayBeMissing = false;
    // Question sets that must survive: each one held, as one of its alternatives (the set,
    // the same set restored), by the level's file or by a file reported by name.
    std::vector<std::vector<Bytes>> kept;
    // What the level's file holds once its writer has reported success, also after a crash
    // that follows the report (empty: not checked).
    std::vector<Bytes> whenDone = {};
};

// Names for contents, used to describe a folder ("dane500.dat=old").
using ContentLabels = std::vector<std::pair<Bytes, std::string>>;

std::string describe(const FolderImage& folder, const ContentLabels& labels);

// The violations of the folder `end`, which grew from `start`; `reports` is the text of
// every error that the processes reported (a file named there is reported). A missing level
// file is acceptable only when a file that holds its questions is named in `reports`.
std::vector<std::string> violationsOf(const FolderImage& start, const FolderImage& end,
                                      const std::vector<LevelExpectation>& levels,
                                      const std::string& reports, const ContentLabels& labels);

}  // namespace bank::explorer
