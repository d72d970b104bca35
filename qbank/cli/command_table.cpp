/*
 * Joins each command's options type, its parsing rules and its run function into one constant row.
 * callsOf ties a row to the index of its options type in ParsedCommandLine, which is how the
 * dispatcher finds the row for what was parsed. commandFacts goes the other way, from the options
 * held to the few facts that the setup needs, through one factsOf overload per alternative. The
 * rows hold views of the arrays above them, so those arrays and the table itself have static
 * storage.
 */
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
    // With --json the output is data for a program, so it must keep its bytes; without it the same
    // command prints text for people.
    return {.folder = options.folder, .writesData = options.json};
}
CommandFacts factsOf(const ShowOptions& options) {
    return {.folder = options.folder, .writesData = options.json};
}
CommandFacts factsOf(const RestoreOptions& options) { return {.folder = options.folder}; }
CommandFacts factsOf(const ExportOptions& options) {
    // Both an output left out and kStandardStream send the exported file to standard output, so
    // both count as data. With a named output such as "bank.csv" the file goes elsewhere and
    // writesData stays false.
    return {.folder = options.folder,
            .writesData = options.output.empty() || options.output == kStandardStream};
}
CommandFacts factsOf(const ImportOptions& options) { return {.folder = options.folder}; }
// The options of add nest the place it reads from in `source`, so the folder is one level deeper
// than in most of the others.
CommandFacts factsOf(const AddOptions& options) { return {.folder = options.source.folder}; }
CommandFacts factsOf(const CheckOptions& options) { return {.folder = options.folder}; }
CommandFacts factsOf(const DiffOptions& options) {
    return {.folder = options.source.folder, .writesData = options.json};
}
CommandFacts factsOf(const HistoryOptions& options) {
    // `keep` holds a value only when a prune was asked for. A plain history is a listing whose
    // reader may stop early, but a prune changes the bank, and changesBank takes that leave away
    // from it.
    return {.folder = options.folder, .changesBank = options.keep.has_value()};
}
CommandFacts factsOf(const UndoOptions& options) { return {.folder = options.folder}; }
CommandFacts factsOf(const LintOptions& options) {
    return {.folder = options.folder, .writesData = options.json};
}
// std::visit needs an overload for every alternative, the message included. A message runs no
// command, so its facts are the defaults.
CommandFacts factsOf(const CommandLineMessage&) { return {}; }

// The index of `Options` in ParsedCommandLine.
template <class Options, std::size_t index = 0>
constexpr std::size_t kindOf() {
    // Walks the alternatives from index 0 at compile time: CommandLineMessage is 0, StatusOptions
    // 1 and AddOptions 11. The numbers follow the order in the variant, so reordering it needs no
    // change here.
    if constexpr (std::is_same_v<std::variant_alternative_t<index, ParsedCommandLine>, Options>) {
        return index;
    } else {
        // This has to be the else of an `if constexpr`: on a match the branch is discarded and the
        // recursion ends. A type that is not in the variant runs past the last alternative and
        // fails to compile.
        return kindOf<Options, index + 1>();
    }
}

// The calls of the command whose options are `Options` and whose work is `run`.
template <class Options, int (*run)(const Options&, TextOut&, TextOut&)>
constexpr CommandCalls callsOf() {
    // `run` is a template argument, so the lambda captures nothing and converts to the plain
    // function pointer that CommandCalls keeps.
    return {
        .kind = kindOf<Options>(),
        .run = [](const ParsedCommandLine& parsed, TextOut& out, TextOut& err) {
            // get_if gives null when `parsed` holds another type, and it is dereferenced
            // unchecked. Call this only after `holds` has returned true for the same `parsed`.
            return run(*std::get_if<Options>(&parsed), out, err);
        },
    };
}

// The fields are the long name, the short letter (0 for none) and whether a value follows. The
// rules shared by several commands are named once, so they read the same everywhere.
constexpr OptionRule kDir{"--dir", 0, true};
constexpr OptionRule kJson{"--json"};
constexpr OptionRule kDryRun{"--dry-run"};
constexpr OptionRule kAll{"--all"};
constexpr OptionRule kNoHistory{"--no-history"};
// The choices are arrays of their own, so that lists of different lengths, three formats and two
// encodings, fit the same kind of rule.
constexpr std::string_view kFormats[] = {"csv", "json", "xlsx"};
constexpr std::string_view kEncodings[] = {"utf-8", "windows-1250"};
constexpr OptionRule kFormat{"--format", 0, true, kFormats};
constexpr OptionRule kEncoding{"--encoding", 0, true, kEncodings};

// Each command's options and positionals, as the parser takes them.
constexpr OptionRule kStatusOptions[] = {kDir, kJson};
// A row keeps only a span of its options, so each list is a named array at namespace scope and not
// a temporary inside the row.
constexpr OptionRule kShowOptions[] = {kDir, {"--used"}, {"--available"}, kJson};
// The two flags are `required` and `many`: show takes exactly one level or file.
constexpr PositionalRule kShowPositionals[] = {{"LEVEL|FILE", true, false}};
constexpr OptionRule kRestoreOptions[] = {kAll, kDir, kDryRun, kNoHistory};
// Any number of levels, none included, because --all can stand in for them.
constexpr PositionalRule kRestorePositionals[] = {{"LEVEL", false, true}};
constexpr OptionRule kExportOptions[] = {kFormat, kDir, {"--output", 'o', true}, kAll};
// Not required, since --all replaces the level.
constexpr PositionalRule kExportPositionals[] = {{"LEVEL", false, false}};
constexpr OptionRule kImportOptions[] = {kFormat,
                                         kDir,
                                         kDryRun,
                                         kEncoding,
                                         {"--new-level"},
                                         {"--other-level"},
                                         {"--allow-empty"},
                                         {"--sheet", 0, true},
                                         kAll,
                                         kNoHistory};
// Neither is required: with --all a single argument, the file, is enough, although the first place
// is named LEVEL.
constexpr PositionalRule kImportPositionals[] = {{"LEVEL", false, false}, {"FILE", false, false}};
constexpr OptionRule kAddOptions[] = {kFormat,
                                      kDir,
                                      kDryRun,
                                      kEncoding,
                                      {"--new-level"},
                                      {"--other-level"},
                                      {"--sheet", 0, true},
                                      {"--allow-duplicates"},
                                      kNoHistory};
constexpr PositionalRule kAddPositionals[] = {{"LEVEL", false, false}, {"FILE", false, false}};
constexpr OptionRule kCheckOptions[] = {kDir};
// Unlike the one of show, this place may be left empty or take several arguments.
constexpr PositionalRule kCheckPositionals[] = {{"LEVEL|FILE", false, true}};
constexpr OptionRule kLintOptions[] = {
    kDir, kJson, {"--all-records"}, {"--min-available", 0, true}, {"--ignore", 0, true}};
constexpr PositionalRule kLintPositionals[] = {{"LEVEL", false, true}};
constexpr OptionRule kDiffOptions[] = {kFormat, kDir,       kEncoding, {"--other-level"},
                                       kJson,   {"--stat"}, kAll};
constexpr PositionalRule kDiffPositionals[] = {{"LEVEL", false, false}, {"FILE", false, false}};
// --prune is a flag and --keep carries the count that goes with it.
constexpr OptionRule kHistoryOptions[] = {kDir, {"--prune"}, {"--keep", 0, true}};
constexpr PositionalRule kHistoryPositionals[] = {{"LEVEL", false, false}};
constexpr OptionRule kUndoOptions[] = {kDir, {"--to", 0, true}, kNoHistory};
constexpr PositionalRule kUndoPositionals[] = {{"LEVEL", true, false}};

}  // namespace

CommandFacts commandFacts(const ParsedCommandLine& parsed) {
    // The generic lambda lets overload resolution choose the factsOf of the type held. A new
    // options type without an overload does not compile, so its facts cannot be forgotten.
    return std::visit([](const auto& options) { return factsOf(options); }, parsed);
}

std::span<const Command> commands() {
    // Static, because the returned span points into it. The setup bits differ by row: those
    // without kListing, such as export and undo, never get leave from the setup to have their
    // output cut short.
    static const Command table[] = {
        {
            .name = "status",
            .help = kStatusHelp,
            .options = kStatusOptions,
            .positionals = {},
            .parse = statusOptions,
            .calls = callsOf<StatusOptions, runStatus>(),
            .setup = kBankSetup | kListing,
        },
        {
            .name = "show",
            .help = kShowHelp,
            .options = kShowOptions,
            .positionals = kShowPositionals,
            .parse = showOptions,
            .calls = callsOf<ShowOptions, runShow>(),
            .setup = kBankSetup | kListing,
        },
        {
            .name = "restore",
            .help = kRestoreHelp,
            .options = kRestoreOptions,
            .positionals = kRestorePositionals,
            .parse = restoreOptions,
            .calls = callsOf<RestoreOptions, runRestore>(),
            .setup = kBankSetup,
        },
        {
            .name = "export",
            .help = kExportHelp,
            .options = kExportOptions,
            .positionals = kExportPositionals,
            .parse = exportOptions,
            .calls = callsOf<ExportOptions, runExport>(),
            .setup = kBankSetup,
        },
        {
            .name = "import",
            .help = kImportHelp,
            .options = kImportOptions,
            .positionals = kImportPositionals,
            .parse = importOptions,
            .calls = callsOf<ImportOptions, runImport>(),
            .setup = kBankSetup,
        },
        {
            .name = "add",
            .help = kAddHelp,
            .options = kAddOptions,
            .positionals = kAddPositionals,
            .parse = addOptions,
            .calls = callsOf<AddOptions, runAdd>(),
            .setup = kBankSetup,
        },
        {
            .name = "check",
            .help = kCheckHelp,
            .options = kCheckOptions,
            .positionals = kCheckPositionals,
            .parse = checkOptions,
            .calls = callsOf<CheckOptions, runCheck>(),
            .setup = kBankSetup | kListing,
        },
        {
            .name = "lint",
            .help = kLintHelp,
            .options = kLintOptions,
            .positionals = kLintPositionals,
            .parse = lintOptions,
            .calls = callsOf<LintOptions, runLint>(),
            .setup = kBankSetup,
        },
        {
            .name = "diff",
            .help = kDiffHelp,
            .options = kDiffOptions,
            .positionals = kDiffPositionals,
            .parse = diffOptions,
            .calls = callsOf<DiffOptions, runDiff>(),
            .setup = kBankSetup | kListing,
        },
        {
            .name = "history",
            .help = kHistoryHelp,
            .options = kHistoryOptions,
            .positionals = kHistoryPositionals,
            .parse = historyOptions,
            .calls = callsOf<HistoryOptions, runHistory>(),
            .setup = kBankSetup | kListing,
        },
        {
            .name = "undo",
            .help = kUndoHelp,
            .options = kUndoOptions,
            .positionals = kUndoPositionals,
            .parse = undoOptions,
            .calls = callsOf<UndoOptions, runUndo>(),
            .setup = kBankSetup,
        },
    };
    // The array converts to a span of all its rows, so a row added above is seen by callers with
    // no count to update.
    return table;
}

}  // namespace qbank
