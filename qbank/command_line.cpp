#include "qbank/command_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "qbank/command_line_help.h"
#include "qbank/exit_status.h"
#include "qbank/qbank_version.h"

// The conventions of getopt_long, strictly: "--name value", "--name=value", "-o value" and
// "-ovalue" for an option with a value; a flag takes no value; options and positionals in
// any order; "--" ends the options, and "-" alone is a positional. Everything else is a
// usage error that names the argument: an unknown option, an option given twice, a missing
// value, and a value that looks like an option unless it is attached with "=" (so that
// "--dir --json" never takes "--json" for a folder).

namespace qbank {
namespace {

struct OptionRule {
    std::string_view name;  // "--dir"
    char shortName = 0;     // 'o' for -o
    bool takesValue = false;
    // The values it accepts, when they are few ("csv", "json"); empty: any non-empty text.
    std::array<std::string_view, 3> choices{};
};

struct PositionalRule {
    std::string_view name;  // "LEVEL", in messages
    bool required = false;
    bool many = false;  // takes every remaining positional
};

struct CommandRule {
    std::string_view name;
    std::string_view help;
    std::vector<OptionRule> options;
    std::vector<PositionalRule> positionals;
};

constexpr OptionRule kDir{"--dir", 0, true};
constexpr OptionRule kJson{"--json"};
constexpr OptionRule kDryRun{"--dry-run"};
constexpr OptionRule kFormat{"--format", 0, true, {"csv", "json", "xlsx"}};

enum CommandIndex { kStatus, kShow, kRestore, kExport, kImport, kCheck };

const std::array<CommandRule, 6>& commandRules() {
    static const std::array<CommandRule, 6> rules{{
        {"status", kStatusHelp, {kDir, kJson}, {}},
        {"show",
         kShowHelp,
         {kDir, {"--used"}, {"--available"}, kJson},
         {{"LEVEL|FILE", true, false}}},
        {"restore", kRestoreHelp, {{"--all"}, kDir, kDryRun}, {{"LEVEL", false, true}}},
        {"export", kExportHelp, {kFormat, kDir, {"--output", 'o', true}}, {{"LEVEL", true, false}}},
        {"import",
         kImportHelp,
         {kFormat,
          kDir,
          kDryRun,
          {"--encoding", 0, true, {"utf-8", "windows-1250"}},
          {"--new-level"},
          {"--other-level"},
          {"--sheet", 0, true}},
         {{"LEVEL", true, false}, {"FILE", true, false}}},
        {"check", kCheckHelp, {kDir}, {}},
    }};
    return rules;
}

// What a command was given: per option, whether it was and its value; the positionals.
struct Given {
    std::vector<std::optional<std::string>> options;
    std::vector<std::string> positionals;
    bool help = false;
};

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

CommandLineMessage usageError(std::string_view command, const std::string& problem) {
    const std::string where = command.empty() ? "qbank" : "qbank " + std::string(command);
    return {"qbank: " + problem + " (see " + where + " --help)\n", kExitUsage};
}

bool looksLikeOption(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-';
}

class CommandParser {
  public:
    CommandParser(const CommandRule& rule, const std::vector<std::string>& arguments,
                  std::size_t next)
        : rule_(rule), arguments_(arguments), next_(next) {
        given_.options.resize(rule.options.size());
    }

    // The first problem, or nothing; `given()` holds what was read.
    std::optional<std::string> parse() {
        bool optionsEnded = false;
        std::optional<std::string> problem;
        while (next_ < arguments_.size()) {
            const std::string& argument = arguments_[next_++];
            std::optional<std::string> found;
            if (optionsEnded || !looksLikeOption(argument)) {
                given_.positionals.push_back(argument);
            } else if (argument == "--") {
                optionsEnded = true;
            } else if (argument.starts_with("--")) {
                found = longOption(argument);
            } else {
                found = shortOptions(argument);
            }
            if (found && !problem) {
                problem = found;
            }
        }
        return problem ? problem : checkPositionals();
    }

    const Given& given() const { return given_; }

  private:
    std::optional<std::string> longOption(const std::string& argument) {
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
            if (letter == 'h') {
                given_.help = true;
                continue;
            }
            std::size_t i = 0;
            while (i < rule_.options.size() && rule_.options[i].shortName != letter) {
                ++i;
            }
            if (i == rule_.options.size()) {
                return "unknown option " + quoted(std::string("-") + letter);
            }
            std::optional<std::string> value;
            if (at + 1 < argument.size()) {
                value = argument.substr(at + 1);
            }
            return take(i, value);
        }
        return std::nullopt;
    }

    // Records option `index`, with its value from "=..." / "-oVALUE" or the next argument.
    std::optional<std::string> take(std::size_t index, std::optional<std::string> attached) {
        const OptionRule& option = rule_.options[index];
        const std::string name(option.name);
        if (given_.options[index]) {
            return "option " + quoted(name) + " given twice";
        }
        if (!option.takesValue) {
            if (attached) {
                return "option " + quoted(name) + " takes no value";
            }
            given_.options[index] = std::string();
            return std::nullopt;
        }
        std::string value;
        if (attached) {
            value = *attached;
        } else if (next_ == arguments_.size()) {
            return "option " + quoted(name) + " needs a value";
        } else if (looksLikeOption(arguments_[next_])) {
            return "option " + quoted(name) + " needs a value, not the option " +
                   quoted(arguments_[next_]) + " (write " + name + "=" + arguments_[next_] +
                   " to mean it)";
        } else {
            value = arguments_[next_++];
        }
        if (value.empty()) {
            return "option " + quoted(name) + " needs a value that is not empty";
        }
        if (!option.choices[0].empty() && std::find(option.choices.begin(), option.choices.end(),
                                                    value) == option.choices.end()) {
            std::string choices;
            for (std::size_t i = 0; i < option.choices.size() && !option.choices[i].empty(); ++i) {
                const bool last = i + 1 == option.choices.size() || option.choices[i + 1].empty();
                choices += (i == 0 ? "" : last ? " or " : ", ") + std::string(option.choices[i]);
            }
            return "option " + quoted(name) + " must be " + choices + ", not " + quoted(value);
        }
        given_.options[index] = std::move(value);
        return std::nullopt;
    }

    std::optional<std::string> checkPositionals() const {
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

std::string text(const Given& given, std::size_t index) {
    return given.options[index].value_or(std::string());
}

bool flag(const Given& given, std::size_t index) {
    return given.options[index].has_value();
}

std::string positional(const Given& given, std::size_t index) {
    return index < given.positionals.size() ? given.positionals[index] : std::string();
}

ParsedCommandLine commandOptions(std::size_t command, const Given& given) {
    switch (command) {
        case kStatus:
            return StatusOptions{text(given, 0), flag(given, 1)};
        case kShow: {
            if (flag(given, 1) && flag(given, 2)) {
                return usageError("show", "--used and --available exclude each other");
            }
            ShowOptions show{positional(given, 0), text(given, 0), ShowFilter::All, flag(given, 3)};
            show.filter = flag(given, 1)   ? ShowFilter::Used
                          : flag(given, 2) ? ShowFilter::Available
                                           : ShowFilter::All;
            return show;
        }
        case kRestore: {
            RestoreOptions restore{given.positionals, flag(given, 0), text(given, 1),
                                   flag(given, 2)};
            if (restore.all && !restore.levels.empty()) {
                return usageError("restore", "name levels or give --all, not both");
            }
            if (restore.levels.empty() && !restore.all) {
                return usageError("restore", "name one or more levels, or give --all");
            }
            return restore;
        }
        case kExport:
            return ExportOptions{positional(given, 0), text(given, 0), text(given, 1),
                                 text(given, 2)};
        case kImport: {
            ImportOptions import;
            import.level = positional(given, 0);
            import.file = positional(given, 1);
            import.format = text(given, 0);
            import.folder = text(given, 1);
            import.dryRun = flag(given, 2);
            import.encoding = text(given, 3);
            import.newLevel = flag(given, 4);
            import.otherLevel = flag(given, 5);
            import.sheet = text(given, 6);
            return import;
        }
        default:
            return CheckOptions{text(given, 0)};
    }
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    const auto& rules = commandRules();
    // The program's own options come before the command.
    bool help = false;
    std::size_t next = 0;
    for (; next < arguments.size(); ++next) {
        const std::string& argument = arguments[next];
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            return CommandLineMessage{"qbank " QBANK_VERSION_TEXT "\n", kExitSuccess};
        } else if (looksLikeOption(argument)) {
            return help ? CommandLineMessage{std::string(kMainHelp), kExitSuccess}
                        : usageError("", "unknown option " + quoted(argument));
        } else {
            break;
        }
    }
    if (next == arguments.size()) {
        return help ? CommandLineMessage{std::string(kMainHelp), kExitSuccess}
                    : usageError("", "no command given");
    }
    std::size_t command = 0;
    while (command < rules.size() && rules[command].name != arguments[next]) {
        ++command;
    }
    if (command == rules.size()) {
        return help ? CommandLineMessage{std::string(kMainHelp), kExitSuccess}
                    : usageError("", "unknown command " + quoted(arguments[next]));
    }
    const CommandRule& rule = rules[command];
    CommandParser parser(rule, arguments, next + 1);
    const std::optional<std::string> problem = parser.parse();
    if (help || parser.given().help) {
        return CommandLineMessage{std::string(rule.help), kExitSuccess};
    }
    if (problem) {
        return usageError(rule.name, *problem);
    }
    return commandOptions(command, parser.given());
}

}  // namespace qbank
