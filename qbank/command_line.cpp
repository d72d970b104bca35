#include "qbank/command_line.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "qbank/command_line_help.h"
#include "qbank/exit_status.h"
#include "qbank/qbank_version.h"

// The rules follow the parser qbank was first built with, so that every argument list is
// accepted, refused and answered as before: options before or after positionals, --name=value,
// -oVALUE, a value option takes the next argument whatever it looks like, "--" ends the
// options, flags take an optional =value (true, no, 0, ...; the last one counts), and the
// problems are reported in a fixed order: a missing value at once, then the values, help,
// the required and exclusive arguments, and last the arguments nothing took.

namespace qbank {
namespace {

enum class Kind { Flag, Value, Positional };

struct OptionRule {
    Kind kind;
    std::string_view name;           // "--dir", or the positional's name in messages ("LEVEL")
    char shortName = 0;              // 'o' for -o
    std::string_view typeName = {};  // in "--dir: 1 required DIR missing"
    bool csvOrJson = false;          // the value must be csv or json
    bool many = false;               // a positional that takes every remaining argument
    bool required = false;           // a positional that must be given
};

struct CommandRule {
    std::string_view name;
    std::string_view help;
    std::vector<OptionRule> options;  // in the order their problems are reported
    // Two options that exclude each other, the one reported first first; -1 for none.
    int excludes = -1;
    int excluded = -1;
};

constexpr std::size_t kCommandCount = 6;
enum CommandIndex { kStatus, kShow, kRestore, kExport, kImport, kCheck };

const std::array<CommandRule, kCommandCount>& commandRules() {
    static const std::array<CommandRule, kCommandCount> rules{{
        {"status", kStatusHelp, {{Kind::Value, "--dir", 0, "DIR"}, {Kind::Flag, "--json"}}},
        {"show",
         kShowHelp,
         {{Kind::Positional, "LEVEL|FILE", 0, {}, false, false, true},
          {Kind::Value, "--dir", 0, "DIR"},
          {Kind::Flag, "--used"},
          {Kind::Flag, "--available"},
          {Kind::Flag, "--json"}},
         2,
         3},
        {"restore",
         kRestoreHelp,
         {{Kind::Positional, "LEVEL", 0, {}, false, true, false},
          {Kind::Flag, "--all"},
          {Kind::Value, "--dir", 0, "DIR"},
          {Kind::Flag, "--dry-run"}},
         0,
         1},
        {"export",
         kExportHelp,
         {{Kind::Positional, "LEVEL", 0, {}, false, false, true},
          {Kind::Value, "--format", 0, "TEXT:{csv,json}", true},
          {Kind::Value, "--dir", 0, "DIR"},
          {Kind::Value, "--output", 'o', "FILE"}}},
        {"import",
         kImportHelp,
         {{Kind::Positional, "LEVEL", 0, {}, false, false, true},
          {Kind::Positional, "FILE", 0, {}, false, false, true},
          {Kind::Value, "--format", 0, "TEXT:{csv,json}", true},
          {Kind::Value, "--dir", 0, "DIR"},
          {Kind::Flag, "--dry-run"}}},
        {"check", kCheckHelp, {{Kind::Value, "--dir", 0, "DIR"}}},
    }};
    return rules;
}

// What one level of the command line (the program, or its command) was given.
struct Given {
    bool help = false;
    std::vector<std::vector<std::string>> values;  // per option: every value, in order
    // Arguments that nothing took, in order; "--" is listed with them but is no fault alone.
    std::vector<std::string> extras;
    std::size_t extraMarks = 0;
};

struct UsageError {
    std::string message;
};

CommandLineMessage usageError(std::string message) {
    return {message + "\nRun with --help for more information.\n", kExitUsage};
}

// "--name" or "--name=value"; the name may not start with '-', '!' or a blank.
bool validFirst(char c) {
    return c != '-' && c != '!' && c != ' ' && c != '\n';
}

bool splitLong(const std::string& argument, std::string& name, std::string& value) {
    if (argument.size() <= 2 || argument[0] != '-' || argument[1] != '-' ||
        !validFirst(argument[2])) {
        return false;
    }
    const std::size_t equals = argument.find('=');
    name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    value = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
    return true;
}

// "-x" or "-xREST"; "-5" is a positional unless -5 is an option (none is).
bool splitShort(const std::string& argument, char& name, std::string& rest) {
    if (argument.size() <= 1 || argument[0] != '-' || !validFirst(argument[1]) ||
        (argument[1] >= '0' && argument[1] <= '9')) {
        return false;
    }
    name = argument[1];
    rest = argument.substr(2);
    return true;
}

// A flag's value: true, false, or none for a text that names neither.
std::optional<bool> flagValue(const std::string& text) {
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (lower.size() == 1) {
        const char c = lower[0];
        if (c >= '1' && c <= '9') {
            return true;
        }
        if (c == '0' || c == 'f' || c == 'n' || c == '-') {
            return false;
        }
        if (c == 't' || c == 'y' || c == '+') {
            return true;
        }
        return std::nullopt;
    }
    if (lower == "true" || lower == "on" || lower == "yes" || lower == "enable") {
        return true;
    }
    if (lower == "false" || lower == "off" || lower == "no" || lower == "disable") {
        return false;
    }
    // A decimal number, leading blanks and trailing text allowed: true when above 0. One too
    // large to hold counts by its first character.
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t digitsStart = at;
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;  // the largest negative magnitude
    std::uint64_t magnitude = 0;
    bool tooLarge = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        if (tooLarge || magnitude > (kLimit - digit) / 10) {
            tooLarge = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (at == digitsStart) {
        return std::nullopt;
    }
    if (tooLarge || (!negative && magnitude == kLimit)) {
        return text[0] != '-';
    }
    return !negative && magnitude > 0;
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string result;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        result += i == 0 ? std::string_view() : separator;
        result += texts[i];
    }
    return result;
}

std::string extrasMessage(const Given& given) {
    std::vector<std::string> reversed(given.extras.rbegin(), given.extras.rend());
    return std::string(reversed.size() > 1 ? "The following arguments were not expected: "
                                           : "The following argument was not expected: ") +
           joined(reversed, " ");
}

bool hasMissingPositional(const CommandRule& rule, const Given& given) {
    for (std::size_t i = 0; i < rule.options.size(); ++i) {
        if (rule.options[i].kind == Kind::Positional && given.values[i].empty()) {
            return true;
        }
    }
    return false;
}

// Takes a value option's value: from "=value" or "-oVALUE", else the next argument.
std::optional<UsageError> takeValue(const OptionRule& option, std::string value,
                                    std::vector<std::string>& stack,
                                    std::vector<std::string>& values) {
    if (value.empty()) {
        if (stack.empty()) {
            return UsageError{std::string(option.name) + ": 1 required " +
                              std::string(option.typeName) + " missing"};
        }
        value = stack.back();
        stack.pop_back();
    }
    values.push_back(std::move(value));
    return std::nullopt;
}

// Parses the arguments of a command until they run out, or until a "--" that leaves no
// positional to fill hands the rest back to the program's level.
std::optional<UsageError> parseCommand(const CommandRule& rule, std::vector<std::string>& stack,
                                       Given& given) {
    bool positionalOnly = false;
    while (!stack.empty()) {
        const std::string argument = stack.back();
        if (!positionalOnly && argument == "--") {
            stack.pop_back();
            positionalOnly = true;
            if (!hasMissingPositional(rule, given)) {
                return std::nullopt;
            }
            given.extras.push_back(argument);
            ++given.extraMarks;
            continue;
        }
        std::string name;
        std::string value;
        char shortName = 0;
        if (!positionalOnly && splitLong(argument, name, value)) {
            stack.pop_back();
            if (name == "help") {
                given.help = true;
                continue;
            }
            std::size_t i = 0;
            while (i < rule.options.size() && (rule.options[i].kind == Kind::Positional ||
                                               rule.options[i].name.substr(2) != name)) {
                ++i;
            }
            if (i == rule.options.size()) {
                given.extras.push_back(argument);
            } else if (rule.options[i].kind == Kind::Flag) {
                given.values[i].push_back(value.empty() || value == "{}" ? "true" : value);
            } else if (auto error = takeValue(rule.options[i], value, stack, given.values[i])) {
                return error;
            }
            continue;
        }
        if (!positionalOnly && splitShort(argument, shortName, value)) {
            stack.pop_back();
            if (shortName == 'h') {
                given.help = true;
                if (!value.empty()) {
                    stack.push_back("-" + value);
                }
                continue;
            }
            std::size_t i = 0;
            while (i < rule.options.size() && rule.options[i].shortName != shortName) {
                ++i;
            }
            if (i == rule.options.size()) {
                given.extras.push_back(argument);
            } else if (auto error = takeValue(rule.options[i], value, stack, given.values[i])) {
                return error;
            }
            continue;
        }
        stack.pop_back();
        std::size_t i = 0;
        while (i < rule.options.size() && !(rule.options[i].kind == Kind::Positional &&
                                            (given.values[i].empty() || rule.options[i].many))) {
            ++i;
        }
        if (i == rule.options.size()) {
            given.extras.push_back(argument);
        } else {
            given.values[i].push_back(argument);
        }
    }
    return std::nullopt;
}

// The checks of the values given to a command: the formats, one value per option, and the
// flags' values.
std::optional<UsageError> checkValues(const CommandRule& rule, const Given& given) {
    for (std::size_t i = 0; i < rule.options.size(); ++i) {
        const OptionRule& option = rule.options[i];
        const std::vector<std::string>& values = given.values[i];
        if (option.kind == Kind::Value) {
            for (const std::string& value : values) {
                if (option.csvOrJson && value != "csv" && value != "json") {
                    return UsageError{std::string(option.name) + ": " + value +
                                      " not in {csv,json}"};
                }
            }
            if (values.size() > 1) {
                return UsageError{std::string(option.name) + ": At Most 1 required but received " +
                                  std::to_string(values.size())};
            }
        } else if (option.kind == Kind::Flag && !values.empty() && !flagValue(values.back())) {
            return UsageError{"Could not convert: " + std::string(option.name) + " = " +
                              joined(values, ",")};
        }
    }
    return std::nullopt;
}

std::optional<UsageError> checkRequirements(const CommandRule& rule, const Given& given) {
    for (std::size_t i = 0; i < rule.options.size(); ++i) {
        if (rule.options[i].required && given.values[i].empty()) {
            return UsageError{std::string(rule.options[i].name) + " is required"};
        }
        if (static_cast<int>(i) == rule.excludes && !given.values[i].empty() &&
            !given.values[static_cast<std::size_t>(rule.excluded)].empty()) {
            return UsageError{
                std::string(rule.options[i].name) + " excludes " +
                std::string(rule.options[static_cast<std::size_t>(rule.excluded)].name)};
        }
    }
    return std::nullopt;
}

// The value of option `index`: its only value, or empty.
std::string text(const Given& given, int index) {
    const auto& values = given.values[static_cast<std::size_t>(index)];
    return values.empty() ? std::string() : values.back();
}

bool flag(const Given& given, int index) {
    const auto& values = given.values[static_cast<std::size_t>(index)];
    return !values.empty() && flagValue(values.back()).value_or(false);
}

ParsedCommandLine commandOptions(std::size_t command, const Given& given) {
    switch (command) {
        case kStatus:
            return StatusOptions{text(given, 0), flag(given, 1)};
        case kShow: {
            ShowOptions show{text(given, 0), text(given, 1), ShowFilter::All, flag(given, 4)};
            show.filter = flag(given, 2)   ? ShowFilter::Used
                          : flag(given, 3) ? ShowFilter::Available
                                           : ShowFilter::All;
            return show;
        }
        case kRestore: {
            RestoreOptions restore{given.values[0], flag(given, 1), text(given, 2), flag(given, 3)};
            if (restore.levels.empty() && !restore.all) {
                return usageError("restore: name one or more levels, or --all");
            }
            return restore;
        }
        case kExport:
            return ExportOptions{text(given, 0), text(given, 1), text(given, 2), text(given, 3)};
        case kImport:
            return ImportOptions{text(given, 0), text(given, 1), text(given, 2), text(given, 3),
                                 flag(given, 4)};
        default:
            return CheckOptions{text(given, 0)};
    }
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    const auto& rules = commandRules();
    // Taken from the back, so that "-hx" can put "-x" back.
    std::vector<std::string> stack(arguments.rbegin(), arguments.rend());
    Given program;
    std::vector<std::string> versions;
    std::optional<std::size_t> command;
    Given commandGiven;
    bool positionalOnly = false;
    while (!stack.empty()) {
        const std::string argument = stack.back();
        stack.pop_back();
        if (positionalOnly) {
            program.extras.push_back(argument);
            continue;
        }
        if (argument == "--") {
            positionalOnly = true;
            program.extras.push_back(argument);
            ++program.extraMarks;
            continue;
        }
        if (!command) {
            for (std::size_t i = 0; i < rules.size() && !command; ++i) {
                if (argument == rules[i].name) {
                    command = i;
                }
            }
            if (command) {
                commandGiven.values.resize(rules[*command].options.size());
                if (auto error = parseCommand(rules[*command], stack, commandGiven)) {
                    return usageError(error->message);
                }
                continue;
            }
        }
        std::string name;
        std::string value;
        char shortName = 0;
        if (splitLong(argument, name, value)) {
            if (name == "help") {
                program.help = true;
            } else if (name == "version") {
                versions.push_back(value.empty() || value == "{}" ? "true" : value);
            } else {
                program.extras.push_back(argument);
            }
        } else if (splitShort(argument, shortName, value) && shortName == 'h') {
            program.help = true;
            if (!value.empty()) {
                stack.push_back("-" + value);
            }
        } else {
            program.extras.push_back(argument);
        }
    }

    if (!versions.empty()) {
        const std::optional<bool> version = flagValue(versions.back());
        if (!version) {
            return usageError("Could not convert: --version = " + joined(versions, ","));
        }
        if (*version) {
            return CommandLineMessage{"qbank " QBANK_VERSION_TEXT "\n", kExitSuccess};
        }
    }
    if (command) {
        if (auto error = checkValues(rules[*command], commandGiven)) {
            return usageError(error->message);
        }
    }
    if (program.help || commandGiven.help) {
        return CommandLineMessage{std::string(command ? rules[*command].help : kMainHelp),
                                  kExitSuccess};
    }
    if (!command) {
        return usageError("A subcommand is required");
    }
    if (auto error = checkRequirements(rules[*command], commandGiven)) {
        return usageError(error->message);
    }
    for (const Given* given : {&program, &commandGiven}) {
        if (given->extras.size() > given->extraMarks) {
            return usageError(extrasMessage(*given));
        }
    }
    return commandOptions(*command, commandGiven);
}

}  // namespace qbank
