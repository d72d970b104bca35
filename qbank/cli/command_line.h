#pragma once
// qbank's command line: the argument list turned into the command to run and its options,
// or into the text to print instead (help, version, a usage error). Pure: no I/O, so that it
// can be tested and fuzzed on any argument list.

#include <string>
#include <string_view>
#include <vector>

#include "qbank/cli/parsed_command_line.h"

namespace qbank {

// The arguments after the program's name (UTF-8).
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The commands, and the long names of a command's options, as the parser knows them (for
// the tests that hold the help to them).
std::vector<std::string_view> commandNames();
std::vector<std::string_view> commandOptionNames(std::string_view command);

}  // namespace qbank
