#include "qbank/cli/command_line.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "qbank/cli/command_arguments.h"
#include "qbank/cli/command_line_help.h"
#include "qbank/cli/command_table.h"
#include "qbank/cli/qbank_version.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/windows_names.h"

// The conventions of getopt_long, strictly: "--name value", "--name=value", "-o value" and
// "-ovalue" for an option with a value; a flag takes no value; options and positionals in
// any order; "--" ends the options, and "-" alone is a positional. Everything else is a
// usage error that names the argument: an unknown option, an option given twice, a missing
// value, and a value that looks like an option unless it is attached with "=" (so that
// "--dir --json" never takes "--json" for a folder). Beside them, Windows' "/?" and "-?"
// ask for help, as "-h" does.

namespace qbank {
namespace {

bool isHelpRequest(std::string_view argument) {
    return argument == "/?" || argument == "-?";
}

// What cmd leaves of a folder given as "C:\bank0\": its \" is a quote inside the argument,
// so the folder name ends in one (and takes in what followed). Characters that no Windows
// name holds make no folder on any system the bank's game runs on.
std::optional<std::string> folderNameSlip(const std::string& folder) {
    const std::optional<char> refused = characterWindowsRefuses(folder);
    if (!refused) {
        return std::nullopt;
    }
    const std::string start = "--dir " + quoted(folder) + ": the folder name holds " + *refused;
    if (*refused != '"') {
        return start +
               ", which Windows allows in no name: give the bank's one folder as it is "
               "named";
    }
    const std::string meant = folder.substr(0, folder.find('"'));
    const std::string written = meant.find(' ') == std::string::npos ? meant : "\"" + meant + "\"";
    return start + ", which cmd leaves from \\\" at its end: write " + written +
           " without the last backslash";
}

bool looksLikeOption(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-';
}

class CommandParser {
  public:
    CommandParser(const Command& rule, const std::vector<std::string>& arguments,
                  std::size_t next)
        : rule_(rule), arguments_(arguments), next_(next), given_(rule.options) {}

    // The first problem, or nothing; `given()` holds what was read.
    std::optional<std::string> parse() {
        bool optionsEnded = false;
        std::optional<std::string> problem;
        while (next_ < arguments_.size()) {
            const std::string& argument = arguments_[next_++];
            std::optional<std::string> found;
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
            if (letter == 'h' || letter == '?') {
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
        if (given_.given(option)) {
            return "option " + quoted(name) + " given twice";
        }
        if (!option.takesValue) {
            if (attached) {
                return "option " + quoted(name) + " takes no value";
            }
            given_.take(option, std::string());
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
        if (!option.choices.empty() && std::find(option.choices.begin(), option.choices.end(),
                                                 value) == option.choices.end()) {
            std::string choices;
            for (std::size_t i = 0; i < option.choices.size(); ++i) {
                const bool last = i + 1 == option.choices.size();
                choices += (i == 0 ? "" : last ? " or " : ", ") + std::string(option.choices[i]);
            }
            return "option " + quoted(name) + " must be " + choices + ", not " + quoted(value);
        }
        if (option.name == "--dir") {
            if (std::optional<std::string> slip = folderNameSlip(value)) {
                return slip;
            }
        }
        given_.take(option, std::move(value));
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

    const Command& rule_;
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
    std::size_t command = 0;             // the index of the command's argument
};

ProgramOptions programOptions(const std::vector<std::string>& arguments) {
    ProgramOptions options;
    const auto problem = [&](std::string text) {
        if (!options.problem) {
            options.problem = std::move(text);
        }
    };
    std::size_t& next = options.command;
    for (; next < arguments.size(); ++next) {
        const std::string& argument = arguments[next];
        if (argument == "--") {
            ++next;
            break;
        }
        if (isHelpRequest(argument)) {
            options.help = true;
            continue;
        }
        if (!looksLikeOption(argument)) {
            break;
        }
        if (argument.starts_with("--")) {
            const std::string_view name = std::string_view(argument).substr(0, argument.find('='));
            if (name != "--help" && name != "--version") {
                problem("unknown option " + quoted(name));
                break;  // what follows may be its value, not the command
            }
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
    if (program.version) {
        return CommandLineMessage{"qbank " QBANK_VERSION_TEXT "\n", kExitSuccess};
    }
    const CommandLineMessage mainHelp{std::string(kMainHelp), kExitSuccess};
    if (program.problem) {
        return program.help ? mainHelp : usageError("", *program.problem);
    }
    if (program.command == arguments.size()) {
        return program.help ? mainHelp : usageError("", "no command given");
    }
    const std::span<const Command> rules = commands();
    const std::string& name = arguments[program.command];
    const auto rule = std::find_if(rules.begin(), rules.end(),
                                   [&](const Command& each) { return each.name == name; });
    if (rule == rules.end()) {
        return program.help ? mainHelp : usageError("", "unknown command " + quoted(name));
    }
    CommandParser parser(*rule, arguments, program.command + 1);
    const std::optional<std::string> problem = parser.parse();
    if (program.help || parser.given().help) {
        return CommandLineMessage{std::string(rule->help), kExitSuccess};
    }
    if (problem) {
        return usageError(rule->name, *problem);
    }
    return rule->parse(parser.given());
}

std::vector<std::string_view> commandOptionNames(std::string_view command) {
    std::vector<std::string_view> names;
    for (const Command& rule : commands()) {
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
    for (const Command& rule : commands()) {
        names.push_back(rule.name);
    }
    return names;
}

}  // namespace qbank
