#pragma once
// qbank check: every prize level's file checked as an import would check what it builds.

#include <string>
#include <vector>

#include "qbank/text/text_out.h"

namespace qbank {

struct CheckOptions {
    std::string folder;  // UTF-8; the bank's folder, empty for the working folder
    // Levels or bank files by path (a backup, say); none: every prize level.
    std::vector<std::string> levelsOrFiles;
};

// One line per problem on `out`, then how to settle each kind, once; 0 when there is none,
// 1 when there is one, 2 when the folder or an argument cannot be used. A missing level file
// is not a problem; a missing file named by its path is.
int runCheck(const CheckOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
