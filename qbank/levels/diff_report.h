#pragma once
// A level's changes (level_diff.h) written for a person or for a script.

#include <string>

#include "qbank/levels/level_diff.h"
#include "qbank/text/text_out.h"

namespace qbank {

// What was compared: the level's file and where the new records come from.
struct DiffSubject {
    std::string level;  // the level text
    std::string file;   // "dane500.dat"
    std::string from;   // the file the new records come from, as given
};

// The summary line first ("+12 −3 ~41 moved 2, 3440 unchanged"), then, unless `summaryOnly`,
// one line per record that differs and under a changed one a line per field, old → new.
void writeDiffText(const LevelDiff& diff, bool summaryOnly, TextOut& out);

// {"level":..,"file":..,"from":..,"summary":{...},"changes":[...]}, a change a line; without
// "changes" when `summaryOnly`.
void writeDiffJson(const DiffSubject& subject, const LevelDiff& diff, bool summaryOnly,
                   TextOut& out);

}  // namespace qbank
