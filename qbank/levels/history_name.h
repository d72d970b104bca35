#pragma once
// The names of the history's kept files, and the one order they go in. A kept file is named
//   <number>-<time>-dane<level>-<command>.dat     (000042-20261214T071502Z-dane500-import.dat)
// where the number is the history's own: one more than the highest in the folder when the
// file was made (history_number.h), at least six digits so that names sort as the history
// goes. The time (UTC, to the second) is shown, never trusted for the order: a clock that was
// set forward and then back would otherwise make one file the newest for ever. Files kept
// before the history numbered its files are named
//   <time>-dane<level>-<command>[-<n>].dat        (20261214T071502Z-dane500-import-2.dat)
// with n from 2 for a second file of the same second and level; they come before every
// numbered file (they were all made earlier), among themselves by time and then n. An id is
// the name without ".dat".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qbank {

struct HistoryEntry {
    std::string id;            // the file name without ".dat"
    std::uint64_t number = 0;  // the history's number; 0 for a name of the older form
    std::string time;          // "20261214T071502Z"
    std::string level;         // the level text
    std::string command;       // "import", "restore" or "undo"
    unsigned sequence = 1;     // within one second, in a name of the older form
    std::string path;          // UTF-8 path of the kept file
};

// The name of a kept file, and what a name says (nothing for a name that is none of ours).
std::string historyFileName(std::uint64_t number, std::string_view time, std::string_view level,
                            std::string_view command);
std::optional<HistoryEntry> parseHistoryName(std::string_view fileName);

// Whether `a` was kept before `b`: the history's order, the same for the list, undo and prune.
bool keptBefore(const HistoryEntry& a, const HistoryEntry& b);

// "2026-12-14 07:15:02 UTC" for a time as above.
std::string readableHistoryTime(std::string_view time);

}  // namespace qbank
