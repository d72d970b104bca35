#pragma once
// qbank's commands as data, one row each, as git keeps its commands[]: the name, the help,
// the options and positionals the parser takes, the builder of the command's options, the
// command itself, and what runs before it. A new command is one row (command_table.cpp), the
// builder of its options (command_options.h) and its run function (commands/).

#include <cstddef>
#include <string_view>
#include <span>

#include "qbank/cli/command_arguments.h"
#include "qbank/cli/parsed_command_line.h"
#include "qbank/text/text_out.h"

namespace qbank {

// What runs before a command, by its row.
enum CommandSetup : unsigned {
    // A level that a paused writer keeps missing is waited for once in the whole command.
    kWaitsOnceForWriters = 1U << 0,
    // A commit of several levels that ended early in the bank's folder is finished or undone
    // before the command looks at a level.
    kFinishesCommitFirst = 1U << 1,
    // What it prints is a listing for a person, which a reader may stop reading ("| head"),
    // unless the options make it change the bank. An export, and the reports of commands
    // that change the bank, stay whole or fail.
    kListing = 1U << 2,
};

// Every command works on a bank.
inline constexpr unsigned kBankSetup = kWaitsOnceForWriters | kFinishesCommitFirst;

// What the setup reads from a command's options.
struct CommandFacts {
    std::string folder;  // the bank's folder, empty for the working folder
    // Standard output carries data (JSON, an exported file), not text for people: it stays
    // UTF-8 bytes whatever the console's code page.
    bool writesData = false;
    bool changesBank = false;  // a listing command asked to change the bank (history --prune)
};

// The calls of one command over its own options type in ParsedCommandLine.
struct CommandCalls {
    std::size_t kind;  // the index of its options in ParsedCommandLine
    int (*run)(const ParsedCommandLine& parsed, TextOut& out, TextOut& err);

    bool holds(const ParsedCommandLine& parsed) const { return parsed.index() == kind; }
};

struct Command {
    std::string_view name;
    std::string_view help;
    std::span<const OptionRule> options;
    std::span<const PositionalRule> positionals;
    ParsedCommandLine (*parse)(const Given& given);
    CommandCalls calls;
    unsigned setup = 0;  // CommandSetup
};

// What the setup reads from the options of the command that `parsed` holds.
CommandFacts commandFacts(const ParsedCommandLine& parsed);

// Every command, in the order of the main help.
std::span<const Command> commands();

}  // namespace qbank
