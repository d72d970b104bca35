#pragma once
// The lines that tell what the clean-up of ended rewrites did before a rewrite of a level, or
// would do: one line per file it dealt with, for restore and import alike.

#include <string>
#include <vector>

#include "bank/protocols/leftover_files.h"
#include "qbank/text/text_out.h"

namespace qbank {

// `file` names the level's file as the report names it ("level 100 (dane100.dat)").
void reportCleanUp(const std::string& file, const std::vector<bank::CleanUpStep>& steps,
                   bool dryRun, TextOut& out);

}  // namespace qbank
