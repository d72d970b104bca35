#pragma once
// The bank folder given with --dir, checked before a command uses it.

#include <optional>
#include <string>

#include "qbank/text/refusal.h"
#include "qbank/text/text_out.h"

namespace qbank {

// Nothing for an empty text (the working folder) and for an existing folder; otherwise why
// not, as a usage error.
std::optional<Refusal> bankFolderRefusal(const std::string& folder);

// The same, said on `err`: true when the folder can be used.
bool usableBankFolder(const std::string& folder, TextOut& err);

// Whether `folder` (empty: the working folder) holds none of the fifteen prize levels' files
// and nothing that a rewrite of one left (a backup that a restore would put back): then it is
// most likely not the quiz's folder, and a command over every level says so rather than
// report a bank of no problems.
bool holdsNoLevelFile(const std::string& folder);

// What to tell the user then, for "qbank: " + it, with what to do.
std::string noLevelFileMessage(const std::string& folder);

}  // namespace qbank
