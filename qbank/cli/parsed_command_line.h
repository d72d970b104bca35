#pragma once
// What the command line is turned into: the options of the command to run, or the text to
// print instead. A new command adds its options here and its row to the command table.

#include <string>
#include <variant>

#include "qbank/commands/add_command.h"
#include "qbank/commands/check_command.h"
#include "qbank/commands/diff_command.h"
#include "qbank/commands/export_command.h"
#include "qbank/commands/history_command.h"
#include "qbank/commands/import_command.h"
#include "qbank/commands/lint_command.h"
#include "qbank/commands/restore_command.h"
#include "qbank/commands/show_command.h"
#include "qbank/commands/status_command.h"
#include "qbank/commands/undo_command.h"

namespace qbank {

// Help or version (exit status 0, for standard output) or a usage error (kExitUsage, for
// standard error); the text ends with a line end.
struct CommandLineMessage {
    std::string text;
    int exitStatus = 0;
};

using ParsedCommandLine =
    std::variant<CommandLineMessage, StatusOptions, ShowOptions, RestoreOptions, ExportOptions,
                 ImportOptions, CheckOptions, DiffOptions, HistoryOptions, UndoOptions,
                 LintOptions, AddOptions>;

}  // namespace qbank
