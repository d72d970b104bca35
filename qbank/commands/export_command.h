#pragma once
// qbank export: every record of a level's file as an .xlsx workbook, CSV or JSON rows that a
// spreadsheet program or a text editor opens, without loss (question_file.h).

#include <string>

#include "qbank/text/text_out.h"

namespace qbank {

struct ExportOptions {
    std::string level;   // UTF-8 level text
    std::string format;  // "csv", "json", "xlsx", or empty: from the output file's name, else CSV
    std::string folder;  // UTF-8; the bank's folder, empty for the working folder
    std::string output;  // UTF-8 path; empty or "-" for standard output
    // Every prize level that has a file, in prize order: an .xlsx sheet or a JSON level each
    // (question_bank_file.h); `level` is empty then.
    bool all = false;
};

// 0 when exported; 1 when the level's file is missing, unreadable or holds what no exported
// row can carry (nothing is written then); 2 for a format or folder that cannot be used.
int runExport(const ExportOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
