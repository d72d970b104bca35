#pragma once
// qbank import: a level's file built from a CSV or JSON file of rows (question_file.h),
// written through the same guarded rewrite as a restore, or not at all.

#include <string>

#include "qbank/text_out.h"

namespace qbank {

struct ImportOptions {
    std::string level;     // UTF-8 level text
    std::string file;      // UTF-8 path of the rows; "-" for standard input
    std::string format;    // "csv", "json", or empty: from the file's name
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
    // committed together (bank_import.h); `level` is empty then.
    bool all = false;
    // Replace the level's file without keeping it in the history first.
    bool noHistory = false;
    // The file is a pack of new questions for add (row_columns.h: columns may be left out).
    bool pack = false;
};

// 0 when imported (or, dry, when it would be); 1 when the rows have problems (every one is
// reported and the bank is untouched) or the level's file cannot be written; 2 for a format
// or folder that cannot be used.
int runImport(const ImportOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
