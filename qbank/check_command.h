#pragma once
// qbank check: every prize level's file checked as an import would check what it builds.

#include <string>

#include "qbank/text_out.h"

namespace qbank {

struct CheckOptions {
    std::string folder;  // UTF-8; the bank's folder, empty for the working folder
};

// One line per problem on `out`; 0 when there is none, 1 when there is one, 2 when the
// folder cannot be used. A missing file is not a problem.
int runCheck(const CheckOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
