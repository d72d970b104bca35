/*
 * Turns the arguments given to one command into that command's options, or into a usage error when
 * they contradict each other; ParsedCommandLine carries either result. Three private helpers look
 * at the positionals, and their order matters: levelLeftOut comes before levelOrAll, whose plain
 * "missing FILE" would hide the better hint, and levelSlip comes last, once it is known which
 * positional is the level. Nothing here opens a file or keeps state. Folders, formats and
 * encodings are copied as typed, without a check of their values.
 */
#include "qbank/cli/command_options.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace qbank {
namespace {

// Slips of a level's place, said in the user's terms: a level's file name ("dane500.dat",
// also with a folder) where the level goes, and "all" where --all is meant.
std::optional<CommandLineMessage> levelSlip(std::string_view command, std::string_view level,
                                            bool takesAll, bool levelOnly = true) {
    // Setting bit 0x20 folds an ASCII capital to its small letter, so "ALL" and "All" match too.
    // Commands without --all pass takesAll as false, as the hint would send the user to an option
    // they do not offer.
    if (takesAll && level.size() == 3 && (level[0] | 0x20) == 'a' && (level[1] | 0x20) == 'l' &&
        (level[2] | 0x20) == 'l') {
        return usageError(command, quoted(level) + " is not a level: did you mean --all?");
    }
    // Both separators count, so a Windows path and a POSIX path lose their folder alike.
    const std::size_t separator = level.find_last_of("/\\");
    const std::string_view name =
        separator == std::string_view::npos ? level : level.substr(separator + 1);
    // Folds ASCII letters alone, so the result depends on no locale and bytes above 127 pass
    // unchanged.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), lower);
    // "dane" and ".dat" take 8 characters, so more than 8 leaves at least one for the level. For
    // "bank/Dane500.DAT" the name has 11 characters and the amount is the 3 from position 4,
    // "500". Export clears levelOnly because a path is a proper argument there.
    if (levelOnly && folded.size() > 8 && folded.starts_with("dane") && folded.ends_with(".dat")) {
        const std::string amount(name.substr(4, name.size() - 8));
        return usageError(command, "give the level, " + amount + ", not the file name " +
                                       std::string(level) +
                                       "; to read a file by its path, use show, check or "
                                       "export with the path");
    }
    return std::nullopt;
}

// A lone argument of import, diff or add that is a file, not a level: the level was left out.
std::optional<CommandLineMessage> levelLeftOut(std::string_view command, const Given& given) {
    // With --all a lone argument is rightly the file, so there is nothing to report.
    if (given.all() || given.positionals.size() != 1) {
        return std::nullopt;
    }
    const std::string& only = given.positionals[0];
    // A dot, a separator or a lone "-" (standard input) marks a file: "import pack.csv" is told
    // that the level goes first, while "import 500" passes here and gets "missing FILE" from
    // levelOrAll.
    if (only == "-" || only.find_first_of("./\\") != std::string::npos) {
        return usageError(command, std::string(command) + " needs the level first: qbank " +
                                       std::string(command) + " LEVEL FILE (" + quoted(only) +
                                       " is the file)");
    }
    return std::nullopt;
}

// LEVEL, or --all: the one or the other.
std::optional<CommandLineMessage> levelOrAll(std::string_view command, const Given& given,
                                             std::size_t fileArguments) {
    const std::size_t count = given.positionals.size();
    if (given.all()) {
        // fileArguments is 0 for export and 1 for import, add and diff. So "import --all 500
        // bank.xlsx" has 2 positionals where 1 is allowed, and the first, 500, is named as the
        // surplus level.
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
    if (count < 1 + fileArguments) {
        return usageError(command, "missing FILE");
    }
    return std::nullopt;
}

}  // namespace

ParsedCommandLine statusOptions(const Given& given) {
    // The values fill the members by position, so their order must match the declaration of
    // StatusOptions.
    return StatusOptions{given.value("--dir"), given.flag("--json")};
}

ParsedCommandLine showOptions(const Given& given) {
    if (given.flag("--used") && given.flag("--available")) {
        return usageError("show", "--used and --available exclude each other");
    }
    ShowOptions show;
    show.levelOrFile = given.positional(0);
    show.folder = given.value("--dir");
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
    // Slips are looked for before the two checks below, so "restore all" gets the hint about --all
    // and not a complaint about a bad combination.
    for (const std::string& level : restore.levels) {
        if (auto slip = levelSlip("restore", level, true)) {
            return *slip;
        }
    }
    if (restore.all && !restore.levels.empty()) {
        return usageError("restore", "name levels or give --all, not both");
    }
    if (restore.levels.empty() && !restore.all) {
        return usageError("restore", "name one or more levels, or give --all");
    }
    return restore;
}

ParsedCommandLine exportOptions(const Given& given) {
    // Runs first so that positional(0) below is a level or path that was really given, or is known
    // to be absent because of --all.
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
    if (auto slip = levelLeftOut("import", given)) {
        return *slip;
    }
    if (auto problem = levelOrAll("import", given, 1)) {
        return *problem;
    }
    // With --all the first positional is FILE, which must not be judged as a level: a workbook may
    // well bear a name that would look like a slip.
    if (auto slip = levelSlip("import", given.flag("--all") ? "" : given.positional(0), true)) {
        return *slip;
    }
    ImportOptions options;
    options.all = given.flag("--all");
    options.level = options.all ? std::string() : given.positional(0);
    // --all takes the place of LEVEL, so FILE moves from the second position to the first.
    options.file = given.positional(options.all ? 0 : 1);
    // These four options describe a single level or sheet, while --all finds each level by its
    // name. They are refused, not ignored, so the user does not believe they took effect.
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
    if (auto problem = levelOrAll("add", given, 1)) {
        return *problem;
    }
    // takesAll is false here, so "all" is not answered with a hint about --all.
    if (auto slip = levelSlip("add", given.positional(0), false)) {
        return *slip;
    }
    AddOptions options;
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
    // The positionals pass unexamined: levels and paths are both welcome, and an empty list stands
    // for all prize levels.
    return CheckOptions{given.value("--dir"), given.positionals};
}

ParsedCommandLine diffOptions(const Given& given) {
    if (auto slip = levelLeftOut("diff", given)) {
        return *slip;
    }
    if (auto problem = levelOrAll("diff", given, 1)) {
        return *problem;
    }
    if (auto slip = levelSlip("diff", given.flag("--all") ? "" : given.positional(0), true)) {
        return *slip;
    }
    DiffOptions diff;
    diff.source.all = given.flag("--all");
    diff.source.level = diff.source.all ? std::string() : given.positional(0);
    diff.source.file = given.positional(diff.source.all ? 0 : 1);
    // Shorter than the list in importOptions, because the help of diff offers neither --sheet nor
    // --new-level.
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
    if (!given.positionals.empty()) {
        if (auto slip = levelSlip("history", given.positional(0), false)) {
            return *slip;
        }
        history.level = given.positional(0);
    }
    history.folder = given.value("--dir");
    // For --keep, which takes a value, flag() tells whether it was given at all; comparing the two
    // refuses either one alone.
    if (given.flag("--prune") != given.flag("--keep")) {
        return usageError("history", "--prune and --keep go together");
    }
    if (given.flag("--prune")) {
        const std::string keep = given.value("--keep");
        std::size_t count = 0;
        // from_chars takes no leading blank or plus sign and reports an overflow as an error. It
        // stops quietly at the first foreign character, so "5x" is caught by the test of end. The
        // string is held in a local because end points into it.
        const auto [end, error] = std::from_chars(keep.data(), keep.data() + keep.size(), count);
        if (error != std::errc() || end != keep.data() + keep.size()) {
            return usageError("history",
                              "option '--keep' must be a count of files, not " + quoted(keep));
        }
        history.keep = count;
    }
    return history;
}

ParsedCommandLine undoOptions(const Given& given) {
    if (auto slip = levelSlip("undo", given.positional(0), false)) {
        return *slip;
    }
    return UndoOptions{given.positional(0), given.value("--to"), given.value("--dir"),
                       given.flag("--no-history")};
}

ParsedCommandLine lintOptions(const Given& given) {
    LintOptions lint;
    lint.levels = given.positionals;
    // An empty list passes and means every prize level, which is why lint needs no --all.
    for (const std::string& level : lint.levels) {
        if (auto slip = levelSlip("lint", level, false)) {
            return *slip;
        }
    }
    lint.folder = given.value("--dir");
    lint.json = given.flag("--json");
    lint.allRecords = given.flag("--all-records");
    lint.ignoreFile = given.value("--ignore");
    // The default in LintOptions stands unless the option was given. A bad value may already have
    // been written in part, as 5 from "5x", but the error returned below discards the whole
    // struct.
    if (given.flag("--min-available")) {
        const std::string count = given.value("--min-available");
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(),
                                                  lint.minAvailable);
        if (error != std::errc() || end != count.data() + count.size()) {
            return usageError("lint", "option '--min-available' must be a count of questions, "
                                      "not " + quoted(count));
        }
    }
    return lint;
}

}  // namespace qbank
