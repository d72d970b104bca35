#pragma once
// qbank's command line: the argument list turned into the command to run and its options,
// or into the text to print instead (help, version, a usage error). Pure: no I/O, so that it
// can be tested and fuzzed on any argument list.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "qbank/add_command.h"
#include "qbank/check_command.h"
#include "qbank/diff_command.h"
#include "qbank/export_command.h"
#include "qbank/history_command.h"
#include "qbank/import_command.h"
#include "qbank/lint_command.h"
#include "qbank/restore_command.h"
#include "qbank/show_command.h"
#include "qbank/status_command.h"
#include "qbank/undo_command.h"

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

// The arguments after the program's name (UTF-8).
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The commands, and the long names of a command's options, as the parser knows them (for
// the tests that hold the help to them).
std::vector<std::string_view> commandNames();
std::vector<std::string_view> commandOptionNames(std::string_view command);

}  // namespace qbank
