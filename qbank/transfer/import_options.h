#pragma once
// What import and diff are told: the level, the file of rows and how to read it. Both
// commands, the whole-bank import and diff below them, and add, read their source alike.

#include <string>

namespace qbank {

struct ImportOptions {
    std::string level;     // UTF-8 level text
    std::string file;      // UTF-8 path of the rows; "-" for standard input
    std::string format;    // "csv", "json", "xlsx", or empty: from the file's name
    std::string folder;    // UTF-8; the bank's folder, empty for the working folder
    std::string encoding;  // "utf-8" (also when empty) or "windows-1250"
    bool dryRun = false;
    // A level that is none of the fifteen prize levels and has no file yet may be made.
    bool newLevel = false;
    // A JSON file whose "file", or a sheet whose name, names another level's file may be
    // imported all the same.
    bool otherLevel = false;
    // A file of no records may empty the level.
    bool allowEmpty = false;
    // The sheet of a workbook to read; empty: the one named for the level's file, or the only.
    std::string sheet;
    // Every sheet of a workbook, or level of a JSON file, each into the level it names, all
    // committed together (whole_bank_import.h); `level` is empty then.
    bool all = false;
    // Replace the level's file without keeping it in the history first.
    bool noHistory = false;
};

struct DiffOptions {
    ImportOptions source;  // the level, the file and how to read it; dryRun and newLevel unused
    bool json = false;
    bool stat = false;  // the summary alone
};

}  // namespace qbank
