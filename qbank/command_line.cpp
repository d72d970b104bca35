/*
 * Turns the program's arguments into the options of one command, or into a message to print.
 * parseCommandLine reads the program's own options first, looks the command up in a static table
 * of rules, and lets CommandParser collect the rest into a Given by that command's rule. Only when
 * that succeeds does the command's builder turn the Given into typed options, checking what a rule
 * cannot express, such as options that exclude each other. Problems travel as optional texts,
 * where nothing means success, and usageError makes the final message of them.
 */
#include "qbank/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "qbank/command_line_help.h"
#include "qbank/exit_status.h"
#include "qbank/qbank_version.h"
#include "qbank/windows_names.h"

// The conventions of getopt_long, strictly: "--name value", "--name=value", "-o value" and
// "-ovalue" for an option with a value; a flag takes no value; options and positionals in
// any order; "--" ends the options, and "-" alone is a positional. Everything else is a
// usage error that names the argument: an unknown option, an option given twice, a missing
// value, and a value that looks like an option unless it is attached with "=" (so that
// "--dir --json" never takes "--json" for a folder). Beside them, Windows' "/?" and "-?"
// ask for help, as "-h" does.

namespace qbank {
namespace {

struct OptionRule {
    std::string_view name;  // "--dir"
    char shortName = 0;     // 'o' for -o
    bool takesValue = false;
    // The values it accepts, when they are few ("csv", "json"); empty: any non-empty text.
    std::array<std::string_view, 3> choices{};
};

// The rules are matched to the arguments in order, so one with `many` set belongs last: it leaves
// nothing for those after it.
struct PositionalRule {
    std::string_view name;  // "LEVEL", in messages
    bool required = false;
    bool many = false;  // takes every remaining positional
};

// What a command was given: its options by long name (a flag's value is empty), and its
// positionals in order. A builder asks only for options of its own command's rule: a
// misspelt name throws, so that the tests meet it, rather than an option silently unset.
class Given {
  public:
    // Keeps a pointer to the rules, not a copy, so they must outlive this object; those of the
    // static command table do.
    explicit Given(const std::vector<OptionRule>& rules) : rules_(&rules) {}

    bool flag(std::string_view name) const { return values_.contains(known(name)); }
    // --all, for the checks that commands with and without it share.
    bool all() const { return values_.contains("--all"); }
    // Empty stands for an option not given. That is unambiguous for options with a value, because
    // the parser refuses an empty one.
    std::string value(std::string_view name) const {
        const auto found = values_.find(known(name));
        return found == values_.end() ? std::string() : found->second;
    }
    // A missing positional reads as empty, so builders can ask for an index without checking the
    // count first.
    std::string positional(std::size_t index) const {
        return index < positionals.size() ? positionals[index] : std::string();
    }

    bool given(const OptionRule& option) const { return values_.contains(option.name); }
    void take(const OptionRule& option, std::string value) {
        // emplace would keep an earlier value, but the parser has already refused an option given
        // twice by the time it calls this.
        values_.emplace(option.name, std::move(value));
    }

    std::vector<std::string> positionals;
    bool help = false;

  private:
    // Returns the rule's own name once it is found. The search is linear, as a command has only a
    // handful of options.
    std::string_view known(std::string_view name) const {
        for (const OptionRule& rule : *rules_) {
            if (rule.name == name) {
                return rule.name;
            }
        }
        throw std::logic_error("qbank: the command has no option " + std::string(name));
    }

    const std::vector<OptionRule>* rules_;
    // The keys are views of the names in the rules, which are string literals, so they stay valid.
    // The transparent comparison lets a string_view be looked up directly.
    std::map<std::string_view, std::string, std::less<>> values_;
};

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

CommandLineMessage usageError(std::string_view command, const std::string& problem) {
    // An empty command means that the problem lies before any command, so the hint names "qbank
    // --help"; for show it names "qbank show --help".
    const std::string where = command.empty() ? "qbank" : "qbank " + std::string(command);
    return {"qbank: " + problem + " (see " + where + " --help)\n", kExitUsage};
}

bool isHelpRequest(std::string_view argument) {
    return argument == "/?" || argument == "-?";
}

// Slips of a level's place, said in the user's terms: a level's file name ("dane500.dat",
// also with a folder) where the level goes, and "all" where --all is meant.
std::optional<CommandLineMessage> levelSlip(std::string_view command, std::string_view level,
                                            bool takesAll, bool levelOnly = true) {
    // Setting bit 0x20 lowers an ASCII letter, so "all", "ALL" and "All" match. Commands without
    // --all pass takesAll as false, since the hint would name an option they refuse.
    if (takesAll && level.size() == 3 && (level[0] | 0x20) == 'a' && (level[1] | 0x20) == 'l' &&
        (level[2] | 0x20) == 'l') {
        return usageError(command, quoted(level) + " is not a level: did you mean --all?");
    }
    // Both separators count, so "D:\game\dane500.dat" and "game/dane500.dat" are each cut down to
    // "dane500.dat".
    const std::size_t separator = level.find_last_of("/\\");
    const std::string_view name =
        separator == std::string_view::npos ? level : level.substr(separator + 1);
    // Folds ASCII only, so the result does not depend on the locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), lower);
    // "dane" and ".dat" take 8 characters, so a longer name has something between them. That also
    // keeps the subtraction below from wrapping. Export passes levelOnly as false, because there a
    // path is a proper argument.
    if (levelOnly && folded.size() > 8 && folded.starts_with("dane") && folded.ends_with(".dat")) {
        // Cuts the level out of the name: "dane500.dat" has 11 characters, so 3 are taken from
        // position 4, giving "500".
        const std::string amount(name.substr(4, name.size() - 8));
        return usageError(command, "give the level, " + amount + ", not the file name " +
                                       std::string(level) +
                                       "; to read a file by its path, use show, check or "
                                       "export with the path");
    }
    return std::nullopt;
}

// A lone argument of import or diff that is a file, not a level: the level was left out.
std::optional<CommandLineMessage> levelLeftOut(std::string_view command, const Given& given) {
    // With --all a lone file is right, and with two arguments the level is there. The test uses
    // all() and not flag("--all"), which would throw for add, a command whose rule lacks that
    // option.
    if (given.all() || given.positionals.size() != 1) {
        return std::nullopt;
    }
    const std::string& only = given.positionals[0];
    // A dot, a separator or "-" alone marks a file: "new.csv" is caught, while "500" passes and is
    // later reported as missing its FILE.
    if (only == "-" || only.find_first_of("./\\") != std::string::npos) {
        return usageError(command, std::string(command) + " needs the level first: qbank " +
                                       std::string(command) + " LEVEL FILE (" + quoted(only) +
                                       " is the file)");
    }
    return std::nullopt;
}

// What cmd leaves of a folder given as "C:\bank0\": its \" is a quote inside the argument,
// so the folder name ends in one (and takes in what followed). Characters that no Windows
// name holds make no folder on any system the bank's game runs on.
std::optional<std::string> folderNameSlip(const std::string& folder) {
    // Nothing comes back for a name without a refused character, so the folder is taken as given.
    const std::optional<char> refused = characterWindowsRefuses(folder);
    if (!refused) {
        return std::nullopt;
    }
    const std::string start = "--dir " + quoted(folder) + ": the folder name holds " + *refused;
    // A quote has a likely cause and gets its own advice below; any other refused character gets
    // the general one.
    if (*refused != '"') {
        return start +
               ", which Windows allows in no name: give the bank's one folder as it is "
               "named";
    }
    // The text before the first quote is the folder that was meant: from C:\bank0" --json it is
    // C:\bank0. Quotes are put back in the advice only when that part has a space, as the user
    // must type them then.
    const std::string meant = folder.substr(0, folder.find('"'));
    const std::string written = meant.find(' ') == std::string::npos ? meant : "\"" + meant + "\"";
    return start + ", which cmd leaves from \\\" at its end: write " + written +
           " without the last backslash";
}

// Each command's options from what it was given, or a usage error for options that do not
// go together.

ParsedCommandLine statusOptions(const Given& given) {
    // Filled by position, so the order must follow the fields of StatusOptions.
    return StatusOptions{given.value("--dir"), given.flag("--json")};
}

ParsedCommandLine showOptions(const Given& given) {
    // Refused here because the choice of filter below would otherwise let --used win without a
    // word.
    if (given.flag("--used") && given.flag("--available")) {
        return usageError("show", "--used and --available exclude each other");
    }
    ShowOptions show;
    show.levelOrFile = given.positional(0);
    show.folder = given.value("--dir");
    // With neither flag the filter is All; both at once have been ruled out above.
    show.filter = given.flag("--used")        ? ShowFilter::Used
                  : given.flag("--available") ? ShowFilter::Available
                                              : ShowFilter::All;
    show.json = given.flag("--json");
    return show;
}

ParsedCommandLine restoreOptions(const Given& given) {
    RestoreOptions restore;
    restore.levels = given.positionals;
    restore.all = given.flag("--all");
    restore.folder = given.value("--dir");
    restore.dryRun = given.flag("--dry-run");
    restore.noHistory = given.flag("--no-history");
    // Runs before the checks on --all, so that "restore all" is answered with the hint about --all
    // and not treated as a level.
    for (const std::string& level : restore.levels) {
        if (auto slip = levelSlip("restore", level, true)) {
            return *slip;
        }
    }
    // Together with the next check this leaves exactly one of the two: some levels or --all.
    if (restore.all && !restore.levels.empty()) {
        return usageError("restore", "name levels or give --all, not both");
    }
    if (restore.levels.empty() && !restore.all) {
        return usageError("restore", "name one or more levels, or give --all");
    }
    return restore;
}

// LEVEL, or --all: the one or the other.
std::optional<CommandLineMessage> levelOrAll(std::string_view command, const Given& given,
                                             std::size_t fileArguments) {
    // `fileArguments` is how many files the command takes beside the level: 0 for export, 1 for
    // import, add and diff.
    const std::size_t count = given.positionals.size();
    if (given.all()) {
        // With --all the count must equal fileArguments. "import --all 500 new.csv" has 2 against
        // 1, and the first, "500", is named as the level too many.
        if (count > fileArguments) {
            return usageError(command, "--all takes every level: name no level (" +
                                           quoted(given.positionals[0]) + ")");
        }
        if (count < fileArguments) {
            return usageError(command, "missing FILE");
        }
        return std::nullopt;
    }
    if (count == 0) {
        return usageError(command, "missing LEVEL");
    }
    // Here the level counts as well, so import needs 2 and "import 500" is missing its FILE. Too
    // many arguments are not looked for, as checkPositionals refuses them before any builder runs.
    if (count < 1 + fileArguments) {
        return usageError(command, "missing FILE");
    }
    return std::nullopt;
}

ParsedCommandLine exportOptions(const Given& given) {
    // Comes first, so that past it an empty level can only mean --all, which levelSlip lets
    // through.
    if (auto problem = levelOrAll("export", given, 0)) {
        return *problem;
    }
    // A level or a file by its path: "all" alone is the slip.
    if (auto slip = levelSlip("export", given.positional(0), true, false)) {
        return *slip;
    }
    ExportOptions options;
    options.all = given.flag("--all");
    options.level = given.positional(0);
    options.format = given.value("--format");
    options.folder = given.value("--dir");
    options.output = given.value("--output");
    return options;
}

ParsedCommandLine importOptions(const Given& given) {
    // Must come before levelOrAll, which would answer "import new.csv" with a missing FILE
    // although the file is the part that was given.
    if (auto slip = levelLeftOut("import", given)) {
        return *slip;
    }
    if (auto problem = levelOrAll("import", given, 1)) {
        return *problem;
    }
    // With --all the first positional is the file, so an empty text is checked in its place;
    // otherwise a file named dane500.dat would be refused as a level.
    if (auto slip = levelSlip("import", given.flag("--all") ? "" : given.positional(0), true)) {
        return *slip;
    }
    ImportOptions options;
    options.all = given.flag("--all");
    options.level = options.all ? std::string() : given.positional(0);
    // The file moves with --all: it is positional 0 when no level stands before it, and 1
    // otherwise.
    options.file = given.positional(options.all ? 0 : 1);
    // For --sheet and --encoding a value that is not empty means the option was given, since the
    // parser stores no empty values.
    if (options.all && (given.flag("--new-level") || given.flag("--other-level") ||
                        !given.value("--sheet").empty() || !given.value("--encoding").empty())) {
        return usageError("import",
                          "--all reads every sheet or level of the file, each by its "
                          "own name: --new-level, --other-level, --sheet and "
                          "--encoding are for one level");
    }
    options.format = given.value("--format");
    options.folder = given.value("--dir");
    options.dryRun = given.flag("--dry-run");
    options.encoding = given.value("--encoding");
    options.newLevel = given.flag("--new-level");
    options.otherLevel = given.flag("--other-level");
    options.allowEmpty = given.flag("--allow-empty");
    options.sheet = given.value("--sheet");
    options.noHistory = given.flag("--no-history");
    return options;
}

ParsedCommandLine addOptions(const Given& given) {
    if (auto slip = levelLeftOut("add", given)) {
        return *slip;
    }
    // Add has no --all, so this always takes the branch that asks for both LEVEL and FILE.
    if (auto problem = levelOrAll("add", given, 1)) {
        return *problem;
    }
    // No hint about --all here, as add does not accept it; only a level's file name is caught.
    if (auto slip = levelSlip("add", given.positional(0), false)) {
        return *slip;
    }
    AddOptions options;
    // The fields shared with import sit in `source`; what add alone has, allowDuplicates, stays
    // outside.
    options.source.level = given.positional(0);
    options.source.file = given.positional(1);
    options.source.format = given.value("--format");
    options.source.folder = given.value("--dir");
    options.source.dryRun = given.flag("--dry-run");
    options.source.encoding = given.value("--encoding");
    options.source.newLevel = given.flag("--new-level");
    options.source.otherLevel = given.flag("--other-level");
    options.source.sheet = given.value("--sheet");
    options.source.noHistory = given.flag("--no-history");
    options.allowDuplicates = given.flag("--allow-duplicates");
    return options;
}

ParsedCommandLine checkOptions(const Given& given) {
    // No levelSlip, because check also accepts files by path and "dane500.dat" is a proper
    // argument. The positionals are passed on in the order given, and may be empty.
    return CheckOptions{given.value("--dir"), given.positionals};
}

ParsedCommandLine diffOptions(const Given& given) {
    if (auto slip = levelLeftOut("diff", given)) {
        return *slip;
    }
    if (auto problem = levelOrAll("diff", given, 1)) {
        return *problem;
    }
    // As in import, the file stands first under --all and must not be judged as a level.
    if (auto slip = levelSlip("diff", given.flag("--all") ? "" : given.positional(0), true)) {
        return *slip;
    }
    DiffOptions diff;
    diff.source.all = given.flag("--all");
    diff.source.level = diff.source.all ? std::string() : given.positional(0);
    diff.source.file = given.positional(diff.source.all ? 0 : 1);
    // A shorter list than the one of import: the rule of diff has no --new-level or --sheet, and
    // asking Given for either would throw.
    if (diff.source.all && (given.flag("--other-level") || !given.value("--encoding").empty())) {
        return usageError("diff",
                          "--all reads every sheet or level of the file, each by its "
                          "own name: --other-level and --encoding are for one level");
    }
    diff.source.format = given.value("--format");
    diff.source.folder = given.value("--dir");
    diff.source.encoding = given.value("--encoding");
    diff.source.otherLevel = given.flag("--other-level");
    diff.json = given.flag("--json");
    diff.stat = given.flag("--stat");
    return diff;
}

ParsedCommandLine historyOptions(const Given& given) {
    HistoryOptions history;
    // The level is optional; without one history.level stays at its default.
    if (!given.positionals.empty()) {
        if (auto slip = levelSlip("history", given.positional(0), false)) {
            return *slip;
        }
        history.level = given.positional(0);
    }
    history.folder = given.value("--dir");
    // True when exactly one of the two is given. A prune without a count is thus refused, and so
    // is a count that would have no effect.
    if (given.flag("--prune") != given.flag("--keep")) {
        return usageError("history", "--prune and --keep go together");
    }
    if (given.flag("--prune")) {
        const std::string keep = given.value("--keep");
        std::size_t count = 0;
        // from_chars skips no spaces and takes no plus sign, and for an unsigned type no minus
        // sign either. It stops at the first character that does not fit, so "10x" reads 10 and is
        // caught by the test of `end`. A number too large sets `error`. "0" is accepted.
        const auto [end, error] = std::from_chars(keep.data(), keep.data() + keep.size(), count);
        if (error != std::errc() || end != keep.data() + keep.size()) {
            return usageError("history",
                              "option '--keep' must be a count of files, not " + quoted(keep));
        }
        // Set on this path only, so an empty `keep` tells the rest of the program that nothing is
        // to be pruned.
        history.keep = count;
    }
    return history;
}

ParsedCommandLine undoOptions(const Given& given) {
    // LEVEL is required in the rule of undo, so the parser has already refused a command line
    // without it.
    if (auto slip = levelSlip("undo", given.positional(0), false)) {
        return *slip;
    }
    // The order is level, --to, folder, history; the first three are all texts, so a swap would
    // compile unnoticed.
    return UndoOptions{given.positional(0), given.value("--to"), given.value("--dir"),
                       given.flag("--no-history")};
}

ParsedCommandLine lintOptions(const Given& given) {
    LintOptions lint;
    lint.levels = given.positionals;
    // One slip among several levels refuses the whole command. No hint about --all, which lint
    // does not have.
    for (const std::string& level : lint.levels) {
        if (auto slip = levelSlip("lint", level, false)) {
            return *slip;
        }
    }
    lint.folder = given.value("--dir");
    lint.json = given.flag("--json");
    lint.allRecords = given.flag("--all-records");
    lint.ignoreFile = given.value("--ignore");
    // Read only when given, so that the default in LintOptions stands otherwise.
    if (given.flag("--min-available")) {
        const std::string count = given.value("--min-available");
        // Parses straight into the field. As with --keep, the whole text must be used up, so "5x"
        // is an error and not 5.
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(),
                                                  lint.minAvailable);
        if (error != std::errc() || end != count.data() + count.size()) {
            return usageError("lint", "option '--min-available' must be a count of questions, "
                                      "not " + quoted(count));
        }
    }
    return lint;
}

// All that parsing needs to know of one command. `build` is called only after the arguments have
// met `options` and `positionals`.
struct CommandRule {
    std::string_view name;
    std::string_view help;
    std::vector<OptionRule> options;
    std::vector<PositionalRule> positionals;
    ParsedCommandLine (*build)(const Given&);
};

// Rules shared by several commands: the long name, the short letter (0 for none), whether it takes
// a value, and the choices if there are any.
constexpr OptionRule kDir{"--dir", 0, true};
constexpr OptionRule kJson{"--json"};
constexpr OptionRule kDryRun{"--dry-run"};
constexpr OptionRule kAll{"--all"};
constexpr OptionRule kNoHistory{"--no-history"};
constexpr OptionRule kFormat{"--format", 0, true, {"csv", "json", "xlsx"}};

// One row per command; a new option or command is one more entry here and in its builder.
const std::vector<CommandRule>& commandRules() {
    // Static, because the parser keeps a reference to a rule and Given a pointer to its options,
    // and the name lists below return views. A positional marked not required, as LEVEL and FILE
    // of import are, is left to the builder, which knows what --all changes.
    static const std::vector<CommandRule> rules{
        {"status", kStatusHelp, {kDir, kJson}, {}, statusOptions},
        {"show",
         kShowHelp,
         {kDir, {"--used"}, {"--available"}, kJson},
         {{"LEVEL|FILE", true, false}},
         showOptions},
        {"restore",
         kRestoreHelp,
         {kAll, kDir, kDryRun, kNoHistory},
         {{"LEVEL", false, true}},
         restoreOptions},
        {"export",
         kExportHelp,
         {kFormat, kDir, {"--output", 'o', true}, kAll},
         {{"LEVEL", false, false}},
         exportOptions},
        {"import",
         kImportHelp,
         {kFormat,
          kDir,
          kDryRun,
          {"--encoding", 0, true, {"utf-8", "windows-1250"}},
          {"--new-level"},
          {"--other-level"},
          {"--allow-empty"},
          {"--sheet", 0, true},
          kAll,
          kNoHistory},
         {{"LEVEL", false, false}, {"FILE", false, false}},
         importOptions},
        {"add",
         kAddHelp,
         {kFormat,
          kDir,
          kDryRun,
          {"--encoding", 0, true, {"utf-8", "windows-1250"}},
          {"--new-level"},
          {"--other-level"},
          {"--sheet", 0, true},
          {"--allow-duplicates"},
          kNoHistory},
         {{"LEVEL", false, false}, {"FILE", false, false}},
         addOptions},
        {"check", kCheckHelp, {kDir}, {{"LEVEL|FILE", false, true}}, checkOptions},
        {"lint",
         kLintHelp,
         {kDir, kJson, {"--all-records"}, {"--min-available", 0, true}, {"--ignore", 0, true}},
         {{"LEVEL", false, true}},
         lintOptions},
        {"diff",
         kDiffHelp,
         {kFormat,
          kDir,
          {"--encoding", 0, true, {"utf-8", "windows-1250"}},
          {"--other-level"},
          kJson,
          {"--stat"},
          kAll},
         {{"LEVEL", false, false}, {"FILE", false, false}},
         diffOptions},
        {"history",
         kHistoryHelp,
         {kDir, {"--prune"}, {"--keep", 0, true}},
         {{"LEVEL", false, false}},
         historyOptions},
        {"undo",
         kUndoHelp,
         {kDir, {"--to", 0, true}, kNoHistory},
         {{"LEVEL", true, false}},
         undoOptions},
    };
    return rules;
}

bool looksLikeOption(std::string_view argument) {
    // "-" alone has size 1 and so counts as a positional or a value, which lets "--output -"
    // through.
    return argument.size() > 1 && argument[0] == '-';
}

// Reads the arguments of one command by its rule, from left to right. It holds references to the
// rule and the arguments, so both must outlive it, and it is meant for one call of parse(), since
// `next_` only moves forward.
class CommandParser {
  public:
    CommandParser(const CommandRule& rule, const std::vector<std::string>& arguments,
                  std::size_t next)
        : rule_(rule), arguments_(arguments), next_(next), given_(rule.options) {}

    // The first problem, or nothing; `given()` holds what was read.
    std::optional<std::string> parse() {
        // Once set, by "--", everything that follows is a positional, even "--json" or "/?".
        bool optionsEnded = false;
        std::optional<std::string> problem;
        while (next_ < arguments_.size()) {
            const std::string& argument = arguments_[next_++];
            std::optional<std::string> found;
            // Tested before looksLikeOption, because "-?" would pass as an option and "/?" as a
            // positional.
            if (!optionsEnded && isHelpRequest(argument)) {
                given_.help = true;
            } else if (optionsEnded || !looksLikeOption(argument)) {
                given_.positionals.push_back(argument);
            } else if (argument == "--") {
                optionsEnded = true;
            } else if (argument.starts_with("--")) {
                found = longOption(argument);
            } else {
                found = shortOptions(argument);
            }
            // Only the first problem is kept, but reading goes on: a --help further along must
            // still be seen, as help wins over a problem.
            if (found && !problem) {
                problem = found;
            }
        }
        // The positionals are judged only when all the options were read well. After an unknown
        // option its value may be lying among them and would give a misleading second error.
        return problem ? problem : checkPositionals();
    }

    const Given& given() const { return given_; }

  private:
    std::optional<std::string> longOption(const std::string& argument) {
        // Without "=" this is npos, and substr then takes the whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string_view name = std::string_view(argument).substr(0, equals);
        if (name == "--help") {
            if (equals != std::string::npos) {
                return "option '--help' takes no value";
            }
            given_.help = true;
            return std::nullopt;
        }
        for (std::size_t i = 0; i < rule_.options.size(); ++i) {
            if (rule_.options[i].name == name) {
                std::optional<std::string> value;
                // "--dir=" attaches an empty value, which differs from no value at all: it is
                // refused as empty instead of taking the next argument.
                if (equals != std::string::npos) {
                    value = argument.substr(equals + 1);
                }
                return take(i, value);
            }
        }
        return "unknown option " + quoted(name);
    }

    // "-h", "-o FILE", "-oFILE", or several flags at once ("-hx" is -h and -x).
    std::optional<std::string> shortOptions(const std::string& argument) {
        for (std::size_t at = 1; at < argument.size(); ++at) {
            const char letter = argument[at];
            // Looked at before the rule, so a command cannot use 'h' as the short letter of an
            // option of its own.
            if (letter == 'h' || letter == '?') {
                given_.help = true;
                continue;
            }
            std::size_t i = 0;
            // Options without a short letter hold 0 and match no letter typed.
            while (i < rule_.options.size() && rule_.options[i].shortName != letter) {
                ++i;
            }
            if (i == rule_.options.size()) {
                return "unknown option " + quoted(std::string("-") + letter);
            }
            std::optional<std::string> value;
            // All that follows the letter is its value: "-onew.csv" gives 'o' the value "new.csv",
            // and "-oh" gives it "h", not help.
            if (at + 1 < argument.size()) {
                value = argument.substr(at + 1);
            }
            // Leaves the loop at the first letter that is not for help, since take() gets the
            // whole rest of the argument.
            return take(i, value);
        }
        // Reached when the argument held only help letters, such as "-h".
        return std::nullopt;
    }

    // Records option `index`, with its value from "=..." / "-oVALUE" or the next argument.
    std::optional<std::string> take(std::size_t index, std::optional<std::string> attached) {
        const OptionRule& option = rule_.options[index];
        const std::string name(option.name);
        // The name is the key, so "-o a.csv --output b.csv" counts as the same option given twice.
        if (given_.given(option)) {
            return "option " + quoted(name) + " given twice";
        }
        if (!option.takesValue) {
            if (attached) {
                return "option " + quoted(name) + " takes no value";
            }
            // A flag is stored with an empty value; its presence in the map is what flag()
            // reports.
            given_.take(option, std::string());
            return std::nullopt;
        }
        std::string value;
        if (attached) {
            value = *attached;
        } else if (next_ == arguments_.size()) {
            return "option " + quoted(name) + " needs a value";
        } else if (looksLikeOption(arguments_[next_])) {
            // Keeps a forgotten value from swallowing the next option. For "--dir --json" the
            // message offers "--dir=--json", which takes the attached path above and skips this
            // test.
            return "option " + quoted(name) + " needs a value, not the option " +
                   quoted(arguments_[next_]) + " (write " + name + "=" + arguments_[next_] +
                   " to mean it)";
        } else {
            // Moves past the value, so that parse() does not read it again as a positional.
            value = arguments_[next_++];
        }
        // Catches an empty value from either form, "--dir=" or an empty next argument. It must
        // come before the choices, whose unused places are empty and would match it.
        if (value.empty()) {
            return "option " + quoted(name) + " needs a value that is not empty";
        }
        // An empty first choice means that the option takes any text. Otherwise the value must
        // match one exactly, case included: "CSV" is refused.
        if (!option.choices[0].empty() && std::find(option.choices.begin(), option.choices.end(),
                                                    value) == option.choices.end()) {
            std::string choices;
            for (std::size_t i = 0; i < option.choices.size() && !option.choices[i].empty(); ++i) {
                // The last choice is the one at the array's end or before an empty place. The
                // three formats read "csv, json or xlsx" and the two encodings "utf-8 or
                // windows-1250".
                const bool last = i + 1 == option.choices.size() || option.choices[i + 1].empty();
                choices += (i == 0 ? "" : last ? " or " : ", ") + std::string(option.choices[i]);
            }
            return "option " + quoted(name) + " must be " + choices + ", not " + quoted(value);
        }
        // Checked before the value is stored, so no builder sees a folder name that Windows would
        // refuse.
        if (option.name == "--dir") {
            if (std::optional<std::string> slip = folderNameSlip(value)) {
                return slip;
            }
        }
        given_.take(option, std::move(value));
        return std::nullopt;
    }

    std::optional<std::string> checkPositionals() const {
        // Counts the positionals that the rules account for, in order. An optional rule with
        // nothing left is passed over, and a `many` rule takes all the rest.
        std::size_t taken = 0;
        for (const PositionalRule& positional : rule_.positionals) {
            if (positional.many) {
                taken = given_.positionals.size();
            } else if (taken < given_.positionals.size()) {
                ++taken;
            } else if (positional.required) {
                return "missing " + std::string(positional.name);
            }
        }
        // Whatever the rules did not take is too much: "import 500 a.csv b.csv" takes 2, and
        // "b.csv", at index 2, is named.
        if (taken < given_.positionals.size()) {
            return "unexpected argument " + quoted(given_.positionals[taken]);
        }
        return std::nullopt;
    }

    const CommandRule& rule_;
    const std::vector<std::string>& arguments_;
    std::size_t next_;
    Given given_;
};

// The program's own options, before the command: --help (-h, also among other short
// letters as in a command) and --version; "--" ends them, so the next argument is the command.
struct ProgramOptions {
    bool help = false;
    bool version = false;
    std::optional<std::string> problem;  // the first
    // Equal to the number of arguments when no command was given.
    std::size_t command = 0;             // the index of the command's argument
};

ProgramOptions programOptions(const std::vector<std::string>& arguments) {
    ProgramOptions options;
    // Keeps the first problem and ignores later ones.
    const auto problem = [&](std::string text) {
        if (!options.problem) {
            options.problem = std::move(text);
        }
    };
    // A reference, so that `options.command` is right however the loop ends.
    std::size_t& next = options.command;
    for (; next < arguments.size(); ++next) {
        const std::string& argument = arguments[next];
        if (argument == "--") {
            // Steps over "--" itself, because the break skips the loop's own increment.
            ++next;
            break;
        }
        if (isHelpRequest(argument)) {
            options.help = true;
            continue;
        }
        if (!looksLikeOption(argument)) {
            // The first argument that is no option is the command; `next` stays on it.
            break;
        }
        if (argument.starts_with("--")) {
            const std::string_view name = std::string_view(argument).substr(0, argument.find('='));
            if (name != "--help" && name != "--version") {
                problem("unknown option " + quoted(name));
                break;  // what follows may be its value, not the command
            }
            // The name is cut at "=", so a difference in size means that a value was attached, as
            // in "--help=x".
            if (name.size() != argument.size()) {
                problem("option " + quoted(name) + " takes no value");
                break;
            }
            (name == "--help" ? options.help : options.version) = true;
            continue;
        }
        for (std::size_t at = 1; at < argument.size(); ++at) {
            if (argument[at] != 'h' && argument[at] != '?') {
                problem("unknown option " + quoted(std::string("-") + argument[at]));
                // Leaves only the loop over the letters; the test after it ends the outer one. For
                // "-hx" help is already set by then, so the main help is shown and not the error.
                break;
            }
            options.help = true;
        }
        if (options.problem) {
            break;
        }
    }
    return options;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    const ProgramOptions program = programOptions(arguments);
    // The version wins over everything else, even over help and over a problem found after it.
    if (program.version) {
        return CommandLineMessage{"qbank " QBANK_VERSION_TEXT "\n", kExitSuccess};
    }
    const CommandLineMessage mainHelp{std::string(kMainHelp), kExitSuccess};
    // From here down to the lookup of the command, help turns each error into the main help, so
    // "qbank --help nosuch" still prints something useful.
    if (program.problem) {
        return program.help ? mainHelp : usageError("", *program.problem);
    }
    if (program.command == arguments.size()) {
        return program.help ? mainHelp : usageError("", "no command given");
    }
    const auto& rules = commandRules();
    const std::string& name = arguments[program.command];
    const auto rule = std::find_if(rules.begin(), rules.end(),
                                   [&](const CommandRule& each) { return each.name == name; });
    // Command names match exactly; there are no abbreviations and no folding of case.
    if (rule == rules.end()) {
        return program.help ? mainHelp : usageError("", "unknown command " + quoted(name));
    }
    CommandParser parser(*rule, arguments, program.command + 1);
    const std::optional<std::string> problem = parser.parse();
    // "qbank --help show" and "qbank show --help" both give the help of show. This stands before
    // the problem, so help comes even when the other arguments are wrong.
    if (program.help || parser.given().help) {
        return CommandLineMessage{std::string(rule->help), kExitSuccess};
    }
    if (problem) {
        return usageError(rule->name, *problem);
    }
    // The builder relies on what the parser has ensured: known options, each given once, values
    // that are not empty, and no positional too many.
    return rule->build(parser.given());
}

// The long names of a command's options in the order of its rule, or an empty list for an unknown
// command. --help is not among them, as the parser handles it without a rule. The views point to
// string literals and stay valid.
std::vector<std::string_view> commandOptionNames(std::string_view command) {
    std::vector<std::string_view> names;
    for (const CommandRule& rule : commandRules()) {
        if (rule.name == command) {
            for (const OptionRule& option : rule.options) {
                names.push_back(option.name);
            }
        }
    }
    return names;
}

std::vector<std::string_view> commandNames() {
    std::vector<std::string_view> names;
    // The names come in the order of the rows, so moving a row changes what callers see.
    for (const CommandRule& rule : commandRules()) {
        names.push_back(rule.name);
    }
    return names;
}

}  // namespace qbank
