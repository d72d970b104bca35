#pragma once
// What the parser knows of a command's arguments: the rules of its options and positionals,
// and what it was given, for the builder of its options (command_options.h).

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "qbank/cli/parsed_command_line.h"

namespace qbank {

struct OptionRule {
    std::string_view name;  // "--dir"
    char shortName = 0;     // 'o' for -o
    bool takesValue = false;
    // The values it accepts, when they are few ("csv", "json"); empty: any non-empty text.
    std::span<const std::string_view> choices{};
};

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
    explicit Given(std::span<const OptionRule> rules) : rules_(rules) {}

    bool flag(std::string_view name) const { return values_.contains(known(name)); }
    // --all, for the checks that commands with and without it share.
    bool all() const { return values_.contains("--all"); }
    std::string value(std::string_view name) const {
        const auto found = values_.find(known(name));
        return found == values_.end() ? std::string() : found->second;
    }
    std::string positional(std::size_t index) const {
        return index < positionals.size() ? positionals[index] : std::string();
    }

    bool given(const OptionRule& option) const { return values_.contains(option.name); }
    void take(const OptionRule& option, std::string value) {
        values_.emplace(option.name, std::move(value));
    }

    std::vector<std::string> positionals;
    bool help = false;

  private:
    std::string_view known(std::string_view name) const {
        for (const OptionRule& rule : rules_) {
            if (rule.name == name) {
                return rule.name;
            }
        }
        throw std::logic_error("qbank: the command has no option " + std::string(name));
    }

    std::span<const OptionRule> rules_;
    std::map<std::string_view, std::string, std::less<>> values_;
};

// 'text', as messages quote an argument.
std::string quoted(std::string_view text);

// A usage error of `command` (empty: of qbank itself), with where its help is.
CommandLineMessage usageError(std::string_view command, const std::string& problem);

}  // namespace qbank
