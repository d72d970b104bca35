#include "qbank/qbank_app.h"

#include <CLI/CLI.hpp>

#include "qbank/check_command.h"
#include "qbank/exit_status.h"
#include "qbank/export_command.h"
#include "qbank/import_command.h"
#include "qbank/qbank_version.h"
#include "qbank/restore_command.h"
#include "qbank/show_command.h"
#include "qbank/status_command.h"

namespace qbank {
namespace {

constexpr const char* kDirHelp = "Folder of the question bank (default: the working folder)";

constexpr const char* kExportFooter =
    "The rows: status, number, question, answer1..answer4, extra, available, raw. Texts are "
    "decoded from Windows-1250 to UTF-8. raw holds every byte that belongs to no field (the "
    "gap bytes 2, 3 and 263, the tail 267-279, the bytes of each text field beyond its "
    "length) as blank-separated runs OFFSET=HEX (e.g. \"2=0a01 267=ff\"); it is empty when "
    "they are all 0. CSV is UTF-8 with a byte-order mark and CRLF line ends; JSON is "
    "{\"file\": ..., \"questions\": [...]} with the key names of show --json, plus extra and "
    "raw. Importing an export gives the same file, byte for byte.";

}  // namespace

int runQbank(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Inspect, check, restore, export and import the quiz's question bank files "
        "(dane<level>.dat) from the command line.",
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

    ExportOptions exportOptions;
    CLI::App* exportCommand = app.add_subcommand(
        "export",
        "Every record of a level's file, in file order, as CSV or JSON that a spreadsheet or "
        "a text editor opens; nothing is lost");
    exportCommand->add_option("LEVEL", exportOptions.level, "The prize level (dane<LEVEL>.dat)")
        ->required();
    exportCommand
        ->add_option("--format", exportOptions.format, "csv or json (default: from -o, else csv)")
        ->check(CLI::IsMember({"csv", "json"}));
    exportCommand->add_option("--dir", exportOptions.folder, kDirHelp)->type_name("DIR");
    exportCommand
        ->add_option("-o,--output", exportOptions.output,
                     "Write to FILE instead of standard output")
        ->type_name("FILE");
    exportCommand->footer(kExportFooter);

    ImportOptions importOptions;
    CLI::App* importCommand = app.add_subcommand(
        "import",
        "Build a level's file from a CSV or JSON file as export writes it; every problem is "
        "reported and nothing is written unless there is none");
    importCommand->add_option("LEVEL", importOptions.level, "The prize level (dane<LEVEL>.dat)")
        ->required();
    importCommand->add_option("FILE", importOptions.file, "The rows, .csv or .json")->required();
    importCommand
        ->add_option("--format", importOptions.format, "csv or json (default: from FILE's name)")
        ->check(CLI::IsMember({"csv", "json"}));
    importCommand->add_option("--dir", importOptions.folder, kDirHelp)->type_name("DIR");
    importCommand->add_flag("--dry-run", importOptions.dryRun,
                            "Check FILE and report, and write nothing");
    importCommand->footer(
        "Texts are encoded to Windows-1250 (150 characters for the question, 25 for an "
        "answer); status and extra run from 0 to 65535, number from 0 to 4294967295, "
        "available from 0 to 255; at most 3500 records. The level's file is replaced through "
        "a temporary file, as a restore does, so a failure never leaves half a file.");

    CheckOptions check;
    CLI::App* checkCommand = app.add_subcommand(
        "check", "Check every prize level's file as import would check it: one line per problem");
    checkCommand->add_option("--dir", check.folder, kDirHelp)->type_name("DIR");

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
    if (exportCommand->parsed()) {
        return runExport(exportOptions, out, err);
    }
    if (importCommand->parsed()) {
        return runImport(importOptions, out, err);
    }
    if (checkCommand->parsed()) {
        return runCheck(check, out, err);
    }
    return runRestore(restore, out, err);
}

}  // namespace qbank
