/*
 * Keeps copies of a level's records in a history folder inside the bank's folder and finds them
 * again, with the file names as the only index. historyFileName and parseHistoryName are two sides
 * of one format, so a change to one needs the same change to the other. keepInHistory makes the
 * folder, picks a name for the present second and writes the copy; listHistory reads the names
 * back, oldest first, and passes over those that do not parse. Failures are thrown as EInOutError,
 * except that a bank folder which cannot take a history folder gives a KeptCopy that says why
 * nothing was kept.
 */
#include "qbank/level_history.h"

#include <algorithm>
#include <cstdio>

#include "bank/bank_path.h"
#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "qbank/file_identity.h"
#include "qbank/history_file.h"

namespace qbank {
namespace {

constexpr std::string_view kFilePrefix = "dane";
constexpr std::string_view kFileSuffix = ".dat";
constexpr std::size_t kTimeLength = 16;  // 20261214T071502Z
// A name parses only with a command from this list. A copy written under another command would be
// on the disk, yet missing from listHistory and from the sequence count in keepInHistory.
constexpr std::string_view kCommands[] = {"import", "restore", "undo"};
// Names taken by other processes in the same second, tried before giving up.
constexpr unsigned kMaxSequence = 1000;

// An empty text is not digits, so a name that ends in '-' has no sequence; this also keeps
// std::stoul from being given nothing to convert.
bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks the shape, not the calendar: "20269999T999999Z" passes. The size is tested first, which
// keeps the indexes 8 and 15 in range.
bool isHistoryTime(std::string_view time) {
    return time.size() == kTimeLength && isDigits(time.substr(0, 8)) && time[8] == 'T' &&
           isDigits(time.substr(9, 6)) && time[15] == 'Z';
}

// A failure that means this folder keeps no history, as opposed to a failing disk.
bool refusesHistory(int code) {
    // Any other code, a full disk's for one, makes keepInHistory throw instead of going on without
    // a copy.
    return code == bank::io_code::kAccessDenied || code == bank::io_code::kFileNameTooLong ||
           code == bank::io_code::kInvalidName || code == bank::io_code::kPathNotFound;
}

std::string notAFolder() {
    return std::string(kHistoryFolderName) +
           " is not a folder (a file or a link holds its name); move it away";
}

// Both codes mean that the name is in use, which keepInHistory answers with the next sequence;
// without either of them a lost race would end as a failure.
bool nameTaken(int code) {
    return code == bank::io_code::kFileExists || code == bank::io_code::kAlreadyExists;
}

}  // namespace

std::string historyFolderPath(std::string_view bankFolder) {
    return bank::pathInFolder(bankFolder, kHistoryFolderName);
}

// Level "500" and command "import" give "20261214T071502Z-dane500-import.dat"; with sequence 2 the
// name ends in "-import-2.dat". The first copy carries no number, and the parser counts on that.
std::string historyFileName(std::string_view time, std::string_view level, std::string_view command,
                            unsigned sequence) {
    std::string name = std::string(time) + "-" + std::string(kFilePrefix) + std::string(level) +
                       "-" + std::string(command);
    if (sequence > 1) {
        name += "-" + std::to_string(sequence);
    }
    return name + std::string(kFileSuffix);
}

std::optional<HistoryEntry> parseHistoryName(std::string_view fileName) {
    if (!fileName.ends_with(kFileSuffix)) {
        return std::nullopt;
    }
    HistoryEntry entry;
    entry.id = std::string(fileName.substr(0, fileName.size() - kFileSuffix.size()));
    std::string_view rest = entry.id;
    // Read from the end: a level text may itself hold '-'.
    const auto endsWithCommand = [](std::string_view text) -> std::optional<std::string_view> {
        // The strict size comparison leaves room for the dash, so the index just before the
        // command cannot wrap below zero.
        for (const std::string_view command : kCommands) {
            if (text.size() > command.size() && text.ends_with(command) &&
                text[text.size() - command.size() - 1] == '-') {
                return command;
            }
        }
        return std::nullopt;
    };
    // The command is tried at the very end first, and a sequence is looked for only when there is
    // none. "20261214T071502Z-dane5-0-undo-3" loses "-3", then "-undo", and what follows "dane" is
    // the level "5-0".
    std::optional<std::string_view> command = endsWithCommand(rest);
    if (!command) {
        const std::size_t dash = rest.rfind('-');
        // The length counts the dash too, so a sequence has at most five digits: 99999 fits an
        // unsigned, and std::stoul cannot overflow.
        if (dash == std::string_view::npos || !isDigits(rest.substr(dash + 1)) ||
            rest.size() - dash > 6) {
            return std::nullopt;
        }
        entry.sequence = static_cast<unsigned>(std::stoul(std::string(rest.substr(dash + 1))));
        // historyFileName writes no number below 2, so a name with "-0" or "-1" there is not one
        // of its own.
        if (entry.sequence < 2) {
            return std::nullopt;
        }
        rest = rest.substr(0, dash);
        command = endsWithCommand(rest);
        if (!command) {
            return std::nullopt;
        }
    }
    entry.command = std::string(*command);
    rest = rest.substr(0, rest.size() - command->size() - 1);
    // The size test guards the index and the substr calls after it. Exactly 21 characters (16 for
    // the time, the dash and "dane") are enough: the level is then the empty text.
    if (rest.size() < kTimeLength + 1 + kFilePrefix.size() ||
        !isHistoryTime(rest.substr(0, kTimeLength)) || rest[kTimeLength] != '-' ||
        rest.substr(kTimeLength + 1, kFilePrefix.size()) != kFilePrefix) {
        return std::nullopt;
    }
    entry.time = std::string(rest.substr(0, kTimeLength));
    entry.level = std::string(rest.substr(kTimeLength + 1 + kFilePrefix.size()));
    return entry;
}

// "20261214T071502Z" becomes "2026-12-14 07:15:02 UTC"; a text of another shape comes back as it
// is.
std::string readableHistoryTime(std::string_view time) {
    if (!isHistoryTime(time)) {
        return std::string(time);
    }
    const std::string t(time);
    return t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2) + " " + t.substr(9, 2) +
           ":" + t.substr(11, 2) + ":" + t.substr(13, 2) + " UTC";
}

// No `level` lists every level, whereas an empty text in it lists only the copies whose level text
// is empty.
std::vector<HistoryEntry> listHistory(std::string_view bankFolder,
                                      const std::optional<std::string>& level) {
    const std::string folder = historyFolderPath(bankFolder);
    std::vector<HistoryEntry> entries;
    if (!bank::fileCalls().isFolder(folder)) {
        // Nothing at the path is simply an empty history. A file or a link there is an error, as
        // an empty list would hide that the history cannot be reached.
        if (fileIdentity(folder) || isLink(folder)) {
            throw bank::EInOutError(kHistoryNotAFolder, notAFolder());
        }
        return entries;
    }
    std::vector<std::string> names;
    if (const int code = bank::fileCalls().listFolder(folder, names); code != 0) {
        throw bank::EInOutError(code);
    }
    for (const std::string& name : names) {
        std::optional<HistoryEntry> entry = parseHistoryName(name);
        if (entry && (!level || entry->level == *level)) {
            entry->path = bank::pathInFolder(folder, name);
            entries.push_back(std::move(*entry));
        }
    }
    // Times have one width, so their text order is their order in time. Sequences are compared as
    // numbers, since as text 10 would come before 2, and the id settles the rest, so that the
    // order does not hang on how the folder was listed.
    std::sort(entries.begin(), entries.end(), [](const HistoryEntry& a, const HistoryEntry& b) {
        if (a.time != b.time) {
            return a.time < b.time;
        }
        if (a.sequence != b.sequence) {
            return a.sequence < b.sequence;
        }
        return a.id < b.id;
    });
    return entries;
}

KeptCopy keepInHistory(std::string_view bankFolder, const std::string& level,
                       std::string_view command, std::span<const bank::QuestionRecord> records) {
    const std::string folder = historyFolderPath(bankFolder);
    const std::string shown = std::string(kHistoryFolderName);
    // Asked before makeHistoryFolder, which can change the answer; the difference decides below
    // between going on without a history and throwing.
    const bool existed = bank::fileCalls().isFolder(folder);
    if (const int code = makeHistoryFolder(folder); code != 0) {
        // Only a folder that is not there and cannot be made leaves the bank without a
        // history; one that is there must take the copy.
        if (code == kHistoryNotAFolder) {
            throw bank::EInOutError(code, notAFolder());
        }
        if (!existed && refusesHistory(code)) {
            return {false,
                    {},
                    "the bank's folder took no " + shown + " folder (" +
                        bank::inOutErrorMessage(code) + ")",
                    {},
                    {}};
        }
        throw bank::EInOutError(code);
    }
    KeptCopy kept;
    kept.leftovers = historyLeftovers(bankFolder, true);
    std::vector<std::string> names;
    if (const int code = bank::fileCalls().listFolder(folder, names); code != 0) {
        throw bank::EInOutError(code);
    }
    // Read once, so that the sequence counted below and the name written belong to the same
    // second.
    const std::string time = historyTimeNow();
    // Within one second the sequence orders the level's files whatever their commands, so
    // that the newest is the one made last.
    unsigned first = 1;
    for (const std::string& taken : names) {
        const std::optional<HistoryEntry> entry = parseHistoryName(taken);
        if (entry && entry->time == time && entry->level == level) {
            // With a "-import-2" of this level and second in the folder, a restore starts at 3 and
            // becomes "-restore-3".
            first = std::max(first, entry->sequence + 1);
        }
    }
    for (unsigned sequence = first; sequence < first + kMaxSequence; ++sequence) {
        const std::string name = historyFileName(time, level, command, sequence);
        // The list may be out of date by now, so it only spares useless tries; a name taken since
        // then shows up as an error of the write.
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            continue;
        }
        const std::string path = bank::pathInFolder(folder, name);
        try {
            writeHistoryFile(path, records);
        } catch (const bank::EInOutError& error) {
            if (nameTaken(error.code())) {
                continue;  // another process took the name meanwhile
            }
            if (error.code() == bank::io_code::kAccessDenied) {
                // The code stays the same and only the text changes, to name the folder that
                // refused the file.
                throw bank::EInOutError(
                    error.code(),
                    shown + " takes no new file (" + bank::inOutErrorMessage(error.code()) + ")");
            }
            throw;
        }
        kept.kept = true;
        // The same id that parseHistoryName gives for this file: its name without ".dat".
        kept.id = name.substr(0, name.size() - kFileSuffix.size());
        kept.path = path;
        return kept;
    }
    throw bank::EInOutError(bank::io_code::kNoFreeName);
}

}  // namespace qbank
