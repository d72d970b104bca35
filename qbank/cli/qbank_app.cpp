/*
 * Parses the arguments, then either prints the resulting message or finds the table row that holds
 * the parsed options and runs it. The row's setup bits and the facts drawn from the options decide
 * what happens before the command's own function is called.
 */
#include "qbank/cli/qbank_app.h"

#include <optional>
#include <variant>

#include "bank/protocols/level_waits.h"
#include "qbank/cli/command_line.h"
#include "qbank/cli/command_table.h"
#include "qbank/levels/commit_recovery_report.h"
#include "qbank/platform/console.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/text_out.h"

namespace qbank {
namespace {

// The command's setup, as its row asks, then the command.
int runCommand(const Command& command, const ParsedCommandLine& parsed, TextOut& out,
               TextOut& err) {
    const CommandFacts facts = commandFacts(parsed);
    // A history that prunes has the listing bit too, but changesBank keeps its output whole.
    if ((command.setup & kListing) != 0 && !facts.changesBank) {
        out.readerMayStop();
    }
    if (facts.writesData) {
        keepOutputUtf8();
    }
    // Declared outside the `if`, so that the object lives until the command has returned.
    std::optional<bank::LevelWaits> waits;
    if ((command.setup & kWaitsOnceForWriters) != 0) {
        waits.emplace();
    }
    if ((command.setup & kFinishesCommitFirst) != 0) {
        finishInterruptedCommitFirst(facts.folder, err);
    }
    return command.calls.run(parsed, out, err);
}

}  // namespace

int runQbank(const std::vector<std::string>& arguments, TextOut& out, TextOut& err) {
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    // A message ends here, before any setup touches the bank.
    if (const auto* message = std::get_if<CommandLineMessage>(&parsed)) {
        // The help is read as a listing is.
        out.readerMayStop();
        (message->exitStatus == 0 ? out : err) << message->text;
        return message->exitStatus;
    }
    for (const Command& command : commands()) {
        // `holds` must be true before `run`, which reads the options unchecked.
        if (command.calls.holds(parsed)) {
            return runCommand(command, parsed, out, err);
        }
    }
    // Every kind of options has its row (tests/qbank/command_table_test.cpp).
    err << "qbank: no command runs these options\n";
    return kExitFailure;
}

}  // namespace qbank
