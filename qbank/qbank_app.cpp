#include "qbank/qbank_app.h"

#include <CLI/CLI.hpp>

#include "qbank/exit_status.h"
#include "qbank/qbank_version.h"
#include "qbank/restore_command.h"
#include "qbank/show_command.h"
#include "qbank/status_command.h"

namespace qbank {
namespace {

constexpr const char* kDirHelp = "Folder of the question bank (default: the working folder)";

}  // namespace

int runQbank(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Inspect, check and restore the quiz's question bank files (dane<level>.dat), as "
        "qrestore does, from the command line.",
        "qbank"};
    app.set_version_flag("--version", "qbank " QBANK_VERSION_TEXT);
    app.require_subcommand(1);

    StatusOptions status;
    CLI::App* statusCommand = app.add_subcommand(
        "status", "One row per prize level: the file, its records, and any damage");
    statusCommand->add_option("--dir", status.folder, kDirHelp)->type_name("DIR");
    statusCommand->add_flag("--json", status.json, "Write JSON for scripts");

    ShowOptions show;
    bool used = false;
    bool available = false;
    CLI::App* showCommand =
        app.add_subcommand("show", "The questions of one file, decoded from Windows-1250");
    showCommand
        ->add_option("LEVEL|FILE", show.levelOrFile,
                     "A prize level (dane<LEVEL>.dat) or the path of a file ending in .dat")
        ->required();
    showCommand->add_option("--dir", show.folder, kDirHelp)->type_name("DIR");
    CLI::Option* usedFlag =
        showCommand->add_flag("--used", used, "Only the questions already used (Available not 1)");
    showCommand->add_flag("--available", available, "Only the available questions (Available 1)")
        ->excludes(usedFlag);
    showCommand->add_flag("--json", show.json, "Write JSON for scripts");

    RestoreOptions restore;
    CLI::App* restoreCommand = app.add_subcommand(
        "restore",
        "Make every question of the levels available again, keeping the records whose Status "
        "is 1; stops at the first error");
    CLI::Option* levelsOption =
        restoreCommand->add_option("LEVEL", restore.levels, "Prize levels, restored in this order");
    restoreCommand->add_flag("--all", restore.all, "All fifteen prize levels, 100 to 1000000")
        ->excludes(levelsOption);
    restoreCommand->add_option("--dir", restore.folder, kDirHelp)->type_name("DIR");
    restoreCommand->add_flag("--dry-run", restore.dryRun,
                             "Report what would be kept and dropped, and write nothing");

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
        if (restoreCommand->parsed() && restore.levels.empty() && !restore.all) {
            throw CLI::ValidationError("restore", "name one or more levels, or --all");
        }
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error, out, err);
        return code == 0 ? kExitSuccess : kExitUsage;
    }

    if (statusCommand->parsed()) {
        return runStatus(status, out, err);
    }
    if (showCommand->parsed()) {
        show.filter = used ? ShowFilter::Used : available ? ShowFilter::Available : ShowFilter::All;
        return runShow(show, out, err);
    }
    return runRestore(restore, out, err);
}

}  // namespace qbank
