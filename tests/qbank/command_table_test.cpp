// The command table against the parser: each command's row is the one that runs what the
// parser made of its arguments, and its setup reads the options the user gave.
#include "qbank/cli/command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "qbank/cli/command_line.h"

namespace qbank {
namespace {

// The command's name, --dir and its positionals, a level or a file each.
std::vector<std::string> argumentsOf(const Command& command) {
    std::vector<std::string> arguments{std::string(command.name), "--dir", "bank folder"};
    for (const PositionalRule& positional : command.positionals) {
        arguments.emplace_back(positional.name == "FILE" ? "rows.csv" : "500");
    }
    return arguments;
}

std::size_t rowsHolding(const ParsedCommandLine& parsed) {
    std::size_t count = 0;
    for (const Command& command : commands()) {
        count += command.calls.holds(parsed) ? 1 : 0;
    }
    return count;
}

TEST(CommandTable, EachCommandIsRunByItsOwnRowInTheFolderGiven) {
    for (const Command& command : commands()) {
        SCOPED_TRACE(std::string(command.name));
        const ParsedCommandLine parsed = parseCommandLine(argumentsOf(command));
        ASSERT_FALSE(std::holds_alternative<CommandLineMessage>(parsed))
            << std::get<CommandLineMessage>(parsed).text;
        EXPECT_TRUE(command.calls.holds(parsed));
        EXPECT_EQ(rowsHolding(parsed), 1U);
        // The interrupted commit that the setup finishes first is the given bank's.
        const CommandFacts facts = commandFacts(parsed);
        EXPECT_EQ(facts.folder, "bank folder");
        EXPECT_FALSE(facts.changesBank);
    }
}

TEST(CommandTable, EveryKindOfOptionsHasARow) {
    // A command that the parser knows and the table does not would reach the dispatch with
    // nothing to run it.
    [&]<std::size_t... index>(std::index_sequence<index...>) {
        (([&] {
             if constexpr (index != 0) {  // the message to print is no command
                 const ParsedCommandLine parsed{std::in_place_index<index>};
                 EXPECT_EQ(rowsHolding(parsed), 1U) << "options kind " << index;
             }
         }()),
         ...);
    }(std::make_index_sequence<std::variant_size_v<ParsedCommandLine>>());
}

TEST(CommandTable, JsonMakesStandardOutputDataForEveryCommandThatTakesIt) {
    for (const Command& command : commands()) {
        bool takesJson = false;
        for (const OptionRule& option : command.options) {
            takesJson = takesJson || option.name == "--json";
        }
        if (!takesJson) {
            continue;
        }
        SCOPED_TRACE(std::string(command.name));
        std::vector<std::string> arguments = argumentsOf(command);
        const ParsedCommandLine plain = parseCommandLine(arguments);
        arguments.emplace_back("--json");
        const ParsedCommandLine json = parseCommandLine(arguments);
        ASSERT_TRUE(command.calls.holds(json));
        EXPECT_FALSE(commandFacts(plain).writesData);
        EXPECT_TRUE(commandFacts(json).writesData);
    }
}

}  // namespace
}  // namespace qbank
