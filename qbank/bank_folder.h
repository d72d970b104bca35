#pragma once
// The bank folder given with --dir, checked before a command uses it.

#include <string>

#include "qbank/text_out.h"

namespace qbank {

// True for an empty text (the working folder) and for an existing folder; otherwise says so
// on `err`.
bool usableBankFolder(const std::string& folder, TextOut& err);

}  // namespace qbank
