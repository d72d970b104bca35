#pragma once
// qbank show: the questions of one question bank file, decoded for the terminal.

#include <string>

#include "qbank/text/text_out.h"

namespace qbank {

enum class ShowFilter { All, Used, Available };

struct ShowOptions {
    std::string levelOrFile;  // UTF-8: a level text, or a path ending in ".dat"
    std::string folder;       // UTF-8; empty for the working folder
    ShowFilter filter = ShowFilter::All;
    bool json = false;
};

// 0 for a sound file, 1 for a missing, unreadable or damaged one (whose whole records are
// still shown).
int runShow(const ShowOptions& options, TextOut& out, TextOut& err);

}  // namespace qbank
