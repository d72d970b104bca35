#pragma once
// qbank status: one row per prize level on the state of its question bank file.

#include <string>

#include "qbank/text/text_out.h"

namespace qbank {

struct StatusOptions {
    std::string folder;  // UTF-8; empty for the working folder
    bool json = false;
};

// 0 when every file present is sound, 1 when one is damaged, 2 when the folder is unusable.
int runStatus(const StatusOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
