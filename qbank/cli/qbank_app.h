#pragma once
// qbank's command line: the commands, their options and their help, and the dispatch to the
// command that was asked for.

#include <string>
#include <vector>

#include "qbank/text/text_out.h"

namespace qbank {

// Runs qbank with the arguments after the program's name (UTF-8); returns the exit status.
int runQbank(const std::vector<std::string>& arguments, TextOut& out, TextOut& err);

}  // namespace qbank
