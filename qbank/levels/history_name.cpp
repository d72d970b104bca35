#include "qbank/levels/history_name.h"

#include <algorithm>
#include <tuple>

namespace qbank {
namespace {

constexpr std::string_view kFilePrefix = "dane";
constexpr std::string_view kFileSuffix = ".dat";
constexpr std::size_t kTimeLength = 16;  // 20261214T071502Z
constexpr std::string_view kCommands[] = {"import", "restore", "undo", "add"};
// Zeros lead a number up to this width, so that names sort in the history's order.
constexpr std::size_t kNumberWidth = 6;
// Far more than any history holds, and safe from overflow when read.
constexpr std::size_t kMaxNumberDigits = 18;

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isHistoryTime(std::string_view time) {
    return time.size() == kTimeLength && isDigits(time.substr(0, 8)) && time[8] == 'T' &&
           isDigits(time.substr(9, 6)) && time[15] == 'Z';
}

std::string numberText(std::uint64_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < kNumberWidth) {
        digits.insert(0, kNumberWidth - digits.size(), '0');
    }
    return digits;
}

std::optional<std::string_view> endingCommand(std::string_view text) {
    for (const std::string_view command : kCommands) {
        if (text.size() > command.size() && text.ends_with(command) &&
            text[text.size() - command.size() - 1] == '-') {
            return command;
        }
    }
    return std::nullopt;
}

// Reads "<time>-dane<level>-<command>" into `entry`; read from the end, since a level text
// may itself hold '-'.
bool readTimeLevelCommand(std::string_view rest, HistoryEntry& entry) {
    const std::optional<std::string_view> command = endingCommand(rest);
    if (!command) {
        return false;
    }
    rest = rest.substr(0, rest.size() - command->size() - 1);
    if (rest.size() < kTimeLength + 1 + kFilePrefix.size() ||
        !isHistoryTime(rest.substr(0, kTimeLength)) || rest[kTimeLength] != '-' ||
        rest.substr(kTimeLength + 1, kFilePrefix.size()) != kFilePrefix) {
        return false;
    }
    entry.command = std::string(*command);
    entry.time = std::string(rest.substr(0, kTimeLength));
    entry.level = std::string(rest.substr(kTimeLength + 1 + kFilePrefix.size()));
    return true;
}

// The older form: "<time>-dane<level>-<command>[-<n>]", n from 2.
bool readUnnumbered(std::string_view rest, HistoryEntry& entry) {
    if (endingCommand(rest)) {
        return readTimeLevelCommand(rest, entry);
    }
    const std::size_t dash = rest.rfind('-');
    if (dash == std::string_view::npos || !isDigits(rest.substr(dash + 1)) ||
        rest.size() - dash > 6) {
        return false;
    }
    entry.sequence = static_cast<unsigned>(std::stoul(std::string(rest.substr(dash + 1))));
    return entry.sequence >= 2 && readTimeLevelCommand(rest.substr(0, dash), entry);
}

// "<number>-<time>-dane<level>-<command>", the number written as historyFileName writes it.
bool readNumbered(std::string_view rest, HistoryEntry& entry) {
    const std::size_t dash = rest.find('-');
    const std::string_view digits = rest.substr(0, dash);
    if (dash == std::string_view::npos || !isDigits(digits) || digits.size() > kMaxNumberDigits) {
        return false;
    }
    entry.number = std::stoull(std::string(digits));
    return entry.number != 0 && numberText(entry.number) == digits &&
           readTimeLevelCommand(rest.substr(dash + 1), entry);
}

}  // namespace

std::string historyFileName(std::uint64_t number, std::string_view time, std::string_view level,
                            std::string_view command) {
    return numberText(number) + "-" + std::string(time) + "-" + std::string(kFilePrefix) +
           std::string(level) + "-" + std::string(command) + std::string(kFileSuffix);
}

std::optional<HistoryEntry> parseHistoryName(std::string_view fileName) {
    if (!fileName.ends_with(kFileSuffix)) {
        return std::nullopt;
    }
    HistoryEntry entry;
    entry.id = std::string(fileName.substr(0, fileName.size() - kFileSuffix.size()));
    // A time opens with eight digits and a 'T'; a number is followed by '-'.
    const bool numbered = entry.id.size() > 8 && entry.id[8] != 'T';
    if (!(numbered ? readNumbered(entry.id, entry) : readUnnumbered(entry.id, entry))) {
        return std::nullopt;
    }
    return entry;
}

bool keptBefore(const HistoryEntry& a, const HistoryEntry& b) {
    // Unnumbered files have number 0 and go first; only they are ordered by their times. Two
    // files of one number (a copy from another bank) keep one order by their ids.
    const auto key = [](const HistoryEntry& entry) {
        const bool unnumbered = entry.number == 0;
        return std::make_tuple(entry.number,
                               unnumbered ? std::string_view(entry.time) : std::string_view(),
                               unnumbered ? entry.sequence : 0u, std::string_view(entry.id));
    };
    return key(a) < key(b);
}

std::string readableHistoryTime(std::string_view time) {
    if (!isHistoryTime(time)) {
        return std::string(time);
    }
    const std::string t(time);
    return t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2) + " " + t.substr(9, 2) +
           ":" + t.substr(11, 2) + ":" + t.substr(13, 2) + " UTC";
}

}  // namespace qbank
