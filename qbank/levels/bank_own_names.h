#pragma once
// The names that belong to a question bank, in any folder: a level's file (dane<LEVEL>.dat)
// and every name a rewrite of one leaves (temporary files and backups, leftover_files.h), and
// a commit of several levels (its journal and prepared files, level_commit.h).

#include <string_view>

namespace qbank {

// Whether the last part of `path` is one of the bank's own names, compared as Windows
// compares names: in any case, and with trailing dots and blanks dropped ("dane500.dat. "
// is dane500.dat there).
bool isBankOwnName(std::string_view path);

}  // namespace qbank
