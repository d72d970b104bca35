#pragma once
// The bank folder given with --dir, checked before a command uses it.

#include <ostream>
#include <string>

namespace qbank {

// True for an empty text (the working folder) and for an existing folder; otherwise says so
// on `err`.
bool usableBankFolder(const std::string& folder, std::ostream& err);

}  // namespace qbank
