#pragma once
// qbank restore: the restore that qrestore does, of some levels, or of all, from the command line.

#include <string>
#include <vector>

#include "qbank/text/text_out.h"

namespace qbank {

struct RestoreOptions {
    std::vector<std::string> levels;  // UTF-8 level texts, restored in this order
    bool all = false;                 // all prize levels instead, from 100 to 1000000
    std::string folder;               // UTF-8; the bank's folder, empty for the working folder
    bool dryRun = false;
    bool noHistory = false;  // rewrite without keeping the files in the history first
};

// 0 when every level was restored (or would be), 1 at the first file error (the levels after
// it are left untouched), 2 when the folder cannot be used.
int runRestore(const RestoreOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
