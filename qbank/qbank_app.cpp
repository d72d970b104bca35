#include "qbank/qbank_app.h"

#include <type_traits>
#include <variant>

#include "bank/level_waits.h"
#include "qbank/command_line.h"
#include "qbank/commit_recovery_report.h"
#include "qbank/console.h"
#include "qbank/input_file.h"
#include "qbank/text_out.h"

namespace qbank {

int runQbank(const std::vector<std::string>& arguments, TextOut& out, TextOut& err) {
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    // What a person reads (a listing, a report, the help) may be cut short by its reader
    // ("| head"); an export, and the reports of commands that change the bank, may not.
    const bool listing = std::visit(
        [](const auto& options) {
            using Options = std::decay_t<decltype(options)>;
            if constexpr (std::is_same_v<Options, HistoryOptions>) {
                return !options.keep;
            } else {
                return std::is_same_v<Options, StatusOptions> ||
                       std::is_same_v<Options, ShowOptions> ||
                       std::is_same_v<Options, CheckOptions> ||
                       std::is_same_v<Options, DiffOptions> ||
                       std::is_same_v<Options, CommandLineMessage>;
            }
        },
        parsed);
    if (listing) {
        out.readerMayStop();
    }
    if (const auto* message = std::get_if<CommandLineMessage>(&parsed)) {
        (message->exitStatus == 0 ? out : err) << message->text;
        return message->exitStatus;
    }
    // JSON and an exported file are data, not text for people: they stay UTF-8 bytes
    // whatever the console's code page.
    std::visit(
        [](const auto& options) {
            using Options = std::decay_t<decltype(options)>;
            if constexpr (requires { options.json; }) {
                if (options.json) keepOutputUtf8();
            }
            if constexpr (std::is_same_v<Options, ExportOptions>) {
                if (options.output.empty() || options.output == kStandardStream) keepOutputUtf8();
            }
        },
        parsed);
    // A level that a paused writer keeps missing is waited for once in the whole command.
    const bank::LevelWaits waits;
    // Whatever the command, a commit of several levels that ended early in its folder is
    // finished or undone before it looks at a level.
    std::visit(
        [&err](const auto& options) {
            using Options = std::decay_t<decltype(options)>;
            if constexpr (std::is_same_v<Options, DiffOptions> ||
                          std::is_same_v<Options, AddOptions>) {
                finishInterruptedCommitFirst(options.source.folder, err);
            } else if constexpr (!std::is_same_v<Options, CommandLineMessage>) {
                finishInterruptedCommitFirst(options.folder, err);
            }
        },
        parsed);
    if (const auto* status = std::get_if<StatusOptions>(&parsed)) {
        return runStatus(*status, out, err);
    }
    if (const auto* show = std::get_if<ShowOptions>(&parsed)) {
        return runShow(*show, out, err);
    }
    if (const auto* exportOptions = std::get_if<ExportOptions>(&parsed)) {
        return runExport(*exportOptions, out, err);
    }
    if (const auto* importOptions = std::get_if<ImportOptions>(&parsed)) {
        return runImport(*importOptions, out, err);
    }
    if (const auto* add = std::get_if<AddOptions>(&parsed)) {
        return runAdd(*add, out, err);
    }
    if (const auto* check = std::get_if<CheckOptions>(&parsed)) {
        return runCheck(*check, out, err);
    }
    if (const auto* diff = std::get_if<DiffOptions>(&parsed)) {
        return runDiff(*diff, out, err);
    }
    if (const auto* history = std::get_if<HistoryOptions>(&parsed)) {
        return runHistory(*history, out, err);
    }
    if (const auto* undo = std::get_if<UndoOptions>(&parsed)) {
        return runUndo(*undo, out, err);
    }
    if (const auto* lint = std::get_if<LintOptions>(&parsed)) {
        return runLint(*lint, out, err);
    }
    return runRestore(std::get<RestoreOptions>(parsed), out, err);
}

}  // namespace qbank
