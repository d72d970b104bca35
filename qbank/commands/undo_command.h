#pragma once
// qbank undo: a level's file put back as the history kept it, the newest kept file or the one
// named. The file it replaces is kept in the history in its turn, so an undo can be undone.

#include <string>

#include "qbank/text/text_out.h"

namespace qbank {

struct UndoOptions {
    std::string level;       // UTF-8 level text
    std::string to;          // the id of the kept file to put back; empty: the level's newest
    std::string folder;      // UTF-8; the bank's folder, empty for the working folder
    bool noHistory = false;  // put back without keeping the file it replaces
};

// 0 when put back; 1 when the history holds nothing for the level or a file cannot be read,
// kept or written (the level's file is then as it was); 2 when the folder cannot be used or
// --to names no kept file of the level.
int runUndo(const UndoOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
