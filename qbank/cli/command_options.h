#pragma once
// Each command's options built from what it was given, or a usage error for options that do
// not go together. Pure, as the parser is.

#include "qbank/cli/command_arguments.h"
#include "qbank/cli/parsed_command_line.h"

namespace qbank {

ParsedCommandLine statusOptions(const Given& given);
ParsedCommandLine showOptions(const Given& given);
ParsedCommandLine restoreOptions(const Given& given);
ParsedCommandLine exportOptions(const Given& given);
ParsedCommandLine importOptions(const Given& given);
ParsedCommandLine addOptions(const Given& given);
ParsedCommandLine checkOptions(const Given& given);
ParsedCommandLine diffOptions(const Given& given);
ParsedCommandLine historyOptions(const Given& given);
ParsedCommandLine undoOptions(const Given& given);
ParsedCommandLine lintOptions(const Given& given);

}  // namespace qbank
