#include "qbank/cli/command_table.h"

#include <cstddef>
#include <type_traits>
#include <variant>

#include "qbank/cli/command_line_help.h"
#include "qbank/cli/command_options.h"
#include "qbank/platform/input_file.h"

namespace qbank {
namespace {

// What the setup of each command reads from its options.
CommandFacts factsOf(const StatusOptions& options) {
    return {.folder = options.folder, .writesData = options.json};
}
CommandFacts factsOf(const ShowOptions& options) {
    return {.folder = options.folder, .writesData = options.json};
}
CommandFacts factsOf(const RestoreOptions& options) { return {.folder = options.folder}; }
CommandFacts factsOf(const ExportOptions& options) {
    return {.folder = options.folder,
            .writesData = options.output.empty() || options.output == kStandardStream};
}
CommandFacts factsOf(const ImportOptions& options) { return {.folder = options.folder}; }
CommandFacts factsOf(const CheckOptions& options) { return {.folder = options.folder}; }
CommandFacts factsOf(const DiffOptions& options) {
    return {.folder = options.source.folder, .writesData = options.json};
}
CommandFacts factsOf(const HistoryOptions& options) {
    return {.folder = options.folder, .changesBank = options.keep.has_value()};
}
CommandFacts factsOf(const UndoOptions& options) { return {.folder = options.folder}; }
CommandFacts factsOf(const LintOptions& options) {
    return {.folder = options.folder, .writesData = options.json};
}

// The index of `Options` in ParsedCommandLine.
template <class Options, std::size_t index = 0>
constexpr std::size_t kindOf() {
    if constexpr (std::is_same_v<std::variant_alternative_t<index, ParsedCommandLine>, Options>) {
        return index;
    } else {
        return kindOf<Options, index + 1>();
    }
}

// The calls of the command whose options are `Options` and whose work is `run`.
template <class Options, int (*run)(const Options&, TextOut&, TextOut&)>
constexpr CommandCalls callsOf() {
    return {
        .kind = kindOf<Options>(),
        .run = [](const ParsedCommandLine& parsed, TextOut& out, TextOut& err) {
            return run(*std::get_if<Options>(&parsed), out, err);
        },
        .facts = [](const ParsedCommandLine& parsed) {
            return factsOf(*std::get_if<Options>(&parsed));
        },
    };
}

constexpr OptionRule kDir{"--dir", 0, true};
constexpr OptionRule kJson{"--json"};
constexpr OptionRule kDryRun{"--dry-run"};
constexpr OptionRule kAll{"--all"};
constexpr OptionRule kNoHistory{"--no-history"};
constexpr OptionRule kFormat{"--format", 0, true, {"csv", "json", "xlsx"}};
constexpr OptionRule kEncoding{"--encoding", 0, true, {"utf-8", "windows-1250"}};

}  // namespace

const std::vector<Command>& commands() {
    static const std::vector<Command> table{
        {
            .name = "status",
            .help = kStatusHelp,
            .options = {kDir, kJson},
            .positionals = {},
            .parse = statusOptions,
            .calls = callsOf<StatusOptions, runStatus>(),
            .setup = kBankSetup | kListing,
        },
        {
            .name = "show",
            .help = kShowHelp,
            .options = {kDir, {"--used"}, {"--available"}, kJson},
            .positionals = {{"LEVEL|FILE", true, false}},
            .parse = showOptions,
            .calls = callsOf<ShowOptions, runShow>(),
            .setup = kBankSetup | kListing,
        },
        {
            .name = "restore",
            .help = kRestoreHelp,
            .options = {kAll, kDir, kDryRun, kNoHistory},
            .positionals = {{"LEVEL", false, true}},
            .parse = restoreOptions,
            .calls = callsOf<RestoreOptions, runRestore>(),
            .setup = kBankSetup,
        },
        {
            .name = "export",
            .help = kExportHelp,
            .options = {kFormat, kDir, {"--output", 'o', true}, kAll},
            .positionals = {{"LEVEL", false, false}},
            .parse = exportOptions,
            .calls = callsOf<ExportOptions, runExport>(),
            .setup = kBankSetup,
        },
        {
            .name = "import",
            .help = kImportHelp,
            .options = {kFormat, kDir, kDryRun, kEncoding, {"--new-level"}, {"--other-level"},
                        {"--allow-empty"}, {"--sheet", 0, true}, kAll, kNoHistory},
            .positionals = {{"LEVEL", false, false}, {"FILE", false, false}},
            .parse = importOptions,
            .calls = callsOf<ImportOptions, runImport>(),
            .setup = kBankSetup,
        },
        {
            .name = "check",
            .help = kCheckHelp,
            .options = {kDir},
            .positionals = {{"LEVEL|FILE", false, true}},
            .parse = checkOptions,
            .calls = callsOf<CheckOptions, runCheck>(),
            .setup = kBankSetup | kListing,
        },
        {
            .name = "lint",
            .help = kLintHelp,
            .options = {kDir, kJson, {"--all-records"}, {"--min-available", 0, true},
                        {"--ignore", 0, true}},
            .positionals = {{"LEVEL", false, true}},
            .parse = lintOptions,
            .calls = callsOf<LintOptions, runLint>(),
            .setup = kBankSetup,
        },
        {
            .name = "diff",
            .help = kDiffHelp,
            .options = {kFormat, kDir, kEncoding, {"--other-level"}, kJson, {"--stat"}, kAll},
            .positionals = {{"LEVEL", false, false}, {"FILE", false, false}},
            .parse = diffOptions,
            .calls = callsOf<DiffOptions, runDiff>(),
            .setup = kBankSetup | kListing,
        },
        {
            .name = "history",
            .help = kHistoryHelp,
            .options = {kDir, {"--prune"}, {"--keep", 0, true}},
            .positionals = {{"LEVEL", false, false}},
            .parse = historyOptions,
            .calls = callsOf<HistoryOptions, runHistory>(),
            .setup = kBankSetup | kListing,
        },
        {
            .name = "undo",
            .help = kUndoHelp,
            .options = {kDir, {"--to", 0, true}, kNoHistory},
            .positionals = {{"LEVEL", true, false}},
            .parse = undoOptions,
            .calls = callsOf<UndoOptions, runUndo>(),
            .setup = kBankSetup,
        },
    };
    return table;
}

}  // namespace qbank
