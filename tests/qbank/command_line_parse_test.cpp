// qbank's command line parser on its own: the help and version texts, a table of the usage
// rules, and what each accepted argument list asks for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "qbank/cli/command_line.h"

namespace qbank {
namespace {

using Arguments = std::vector<std::string>;

// Reads a help text whole and in binary mode, so the tests compare it byte for byte, line ends
// included. A file that can't be opened is a non-fatal failure naming the text, and the function
// then returns an empty string. It is also called while the seed cases further down are being
// built, not just from a test body.
std::string referenceHelp(const std::string& name) {
    std::ifstream file(std::string(QBANK_HELP_DIR) + "/" + name + ".txt", std::ios::binary);
    EXPECT_TRUE(file) << name;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Any value other than Used and Available comes out as "all", so a filter added to the enum would
// be printed as "all" until it gets a branch here.
const char* filterName(ShowFilter filter) {
    return filter == ShowFilter::Used        ? "used"
           : filter == ShowFilter::Available ? "available"
                                             : "all";
}

// The parsed command as one line, so that a table can say what it expects.
std::string describe(const ParsedCommandLine& parsed) {
    // The stream keeps its default format, so flags print as 0 or 1. The expected lines in the
    // tables depend on that, as in "json=1".
    std::ostringstream text;
    // get_if gives null unless the variant holds that type, so at most one branch runs. A type
    // without a branch would yield an empty line, so a new command needs one here before its cases
    // can tell anything.
    if (const auto* message = std::get_if<CommandLineMessage>(&parsed)) {
        // The text goes in unchanged, with its own final line break, which is why the expected
        // messages end in "\n" while the lines for commands do not.
        text << "message " << message->exitStatus << ' ' << message->text;
    } else if (const auto* status = std::get_if<StatusOptions>(&parsed)) {
        // Strings are written without quotes, so an option that was not given shows as nothing
        // after its equals sign: plain "status" becomes "status dir= json=0".
        text << "status dir=" << status->folder << " json=" << status->json;
    } else if (const auto* show = std::get_if<ShowOptions>(&parsed)) {
        text << "show " << show->levelOrFile << " dir=" << show->folder
             << " filter=" << filterName(show->filter) << " json=" << show->json;
    } else if (const auto* restore = std::get_if<RestoreOptions>(&parsed)) {
        // Levels come straight after the command and before "all=", so a level that is spelled
        // like an option can still be told from the flag: "restore -- --all -x" gives "restore
        // --all -x all=0 dir= dry=0".
        text << "restore";
        for (const std::string& level : restore->levels) {
            text << ' ' << level;
        }
        text << " all=" << restore->all << " dir=" << restore->folder << " dry=" << restore->dryRun;
    } else if (const auto* exportOptions = std::get_if<ExportOptions>(&parsed)) {
        text << "export " << exportOptions->level << " format=" << exportOptions->format
             << " dir=" << exportOptions->folder << " output=" << exportOptions->output;
    } else if (const auto* importOptions = std::get_if<ImportOptions>(&parsed)) {
        text << "import " << importOptions->level << ' ' << importOptions->file
             << " format=" << importOptions->format << " dir=" << importOptions->folder
             << " dry=" << importOptions->dryRun << " encoding=" << importOptions->encoding
             << " new=" << importOptions->newLevel << " other=" << importOptions->otherLevel
             << " empty=" << importOptions->allowEmpty << " sheet=" << importOptions->sheet;
    } else if (const auto* add = std::get_if<AddOptions>(&parsed)) {
        // The options that add shares with import sit in a nested ImportOptions. Its allowEmpty is
        // left out of the line, since add rejects --allow-empty as an unknown option.
        const ImportOptions& source = add->source;
        // History is printed as the opposite of the stored noHistory: without --no-history the
        // line says "history=1", with it "history=0".
        text << "add " << source.level << ' ' << source.file << " format=" << source.format
             << " dir=" << source.folder << " dry=" << source.dryRun
             << " encoding=" << source.encoding << " new=" << source.newLevel
             << " other=" << source.otherLevel << " sheet=" << source.sheet
             << " history=" << !source.noHistory << " duplicates=" << add->allowDuplicates;
    } else if (const auto* check = std::get_if<CheckOptions>(&parsed)) {
        // Here the folder comes before the positionals, unlike in the other branches, so "check
        // 500 old/dane500.dat" reads "check dir= 500 old/dane500.dat".
        text << "check dir=" << check->folder;
        for (const std::string& levelOrFile : check->levelsOrFiles) {
            text << ' ' << levelOrFile;
        }
    } else if (const auto* diff = std::get_if<DiffOptions>(&parsed)) {
        // Like add, diff carries its file and level in a nested source. Only the source fields
        // that its accepted cases vary are printed, followed by its own two flags.
        text << "diff " << diff->source.level << ' ' << diff->source.file
             << " format=" << diff->source.format << " dir=" << diff->source.folder
             << " encoding=" << diff->source.encoding << " other=" << diff->source.otherLevel
             << " json=" << diff->json << " stat=" << diff->stat;
    } else if (const auto* history = std::get_if<HistoryOptions>(&parsed)) {
        // Level and keep are both optional, and a missing one gets a word in parentheses. That
        // keeps "--keep 0", printed as "keep=0", apart from no --keep at all, printed as
        // "keep=(none)". The parentheses around the conditional are needed because << binds
        // tighter than ?:.
        text << "history " << history->level.value_or("(all)") << " dir=" << history->folder
             << " keep=" << (history->keep ? std::to_string(*history->keep) : "(none)");
    } else if (const auto* undo = std::get_if<UndoOptions>(&parsed)) {
        text << "undo " << undo->level << " to=" << undo->to << " dir=" << undo->folder;
    } else if (const auto* lint = std::get_if<LintOptions>(&parsed)) {
        text << "lint";
        for (const std::string& level : lint->levels) {
            text << ' ' << level;
        }
        // The minimum is printed even when it was not given, so the tables pin its default as
        // well: plain "lint" must read "min=10".
        text << " dir=" << lint->folder << " json=" << lint->json << " all=" << lint->allRecords
             << " min=" << lint->minAvailable << " ignore=" << lint->ignoreFile;
    }
    return text.str();
}

// An argument list and the reference text it must bring up. Several lists share one reference,
// because the place and spelling of the help option must not change the answer.
struct HelpCase {
    Arguments arguments;
    std::string reference;  // tests/qbank/help/<reference>.txt
};

class CommandLineHelp : public ::testing::TestWithParam<HelpCase> {};

// Compares the whole message with the reference file, so any change to a help text has to be made
// in that file too.
TEST_P(CommandLineHelp, IsTheReferenceTextOnStandardOutput) {
    const ParsedCommandLine parsed = parseCommandLine(GetParam().arguments);

    // This has to be fatal: std::get on another alternative would throw, and the test would then
    // lose the description of what was parsed instead.
    ASSERT_TRUE(std::holds_alternative<CommandLineMessage>(parsed)) << describe(parsed);
    EXPECT_EQ(std::get<CommandLineMessage>(parsed).exitStatus, 0);
    EXPECT_EQ(std::get<CommandLineMessage>(parsed).text, referenceHelp(GetParam().reference));
}

// The cases also fix which help is chosen. A known command on either side of the help option
// selects its own text, even past "--", as in "-h -- show". An unknown word selects the main text,
// as in "--help frobnicate". In a cluster such as "-hx", the unknown x does not turn the answer
// into an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineHelp,
    ::testing::Values(
        HelpCase{{"--help"}, "qbank"}, HelpCase{{"-h"}, "qbank"},
        HelpCase{{"-h", "--bogus"}, "qbank"}, HelpCase{{"--help", "frobnicate"}, "qbank"},
        HelpCase{{"status", "--help"}, "status"}, HelpCase{{"--help", "status"}, "status"},
        HelpCase{{"status", "-h"}, "status"},
        // Help wins over every problem of the command's arguments.
        HelpCase{{"status", "--bogus", "--help"}, "status"},
        HelpCase{{"status", "--dir", "--help"}, "status"},
        HelpCase{{"show", "--used", "--available", "--help"}, "show"},
        HelpCase{{"restore", "--help", "100", "--all"}, "restore"},
        HelpCase{{"export", "--help"}, "export"}, HelpCase{{"import", "-h"}, "import"},
        HelpCase{{"check", "--help"}, "check"}, HelpCase{{"diff", "--help"}, "diff"},
        HelpCase{{"add", "--help"}, "add"}, HelpCase{{"add", "100", "-h"}, "add"},
        HelpCase{{"history", "-h", "--prune"}, "history"}, HelpCase{{"undo", "--help"}, "undo"},
        HelpCase{{"lint", "--help"}, "lint"}, HelpCase{{"lint", "500", "-h"}, "lint"},
        // Short letters together, at the top as in a command: help wins over the rest.
        HelpCase{{"-hx"}, "qbank"}, HelpCase{{"-hh", "status"}, "status"},
        HelpCase{{"status", "-hx"}, "status"}, HelpCase{{"-h", "--", "show"}, "show"},
        // Windows' own ways to ask: "/?" and "-?", before or after the command.
        HelpCase{{"/?"}, "qbank"}, HelpCase{{"-?"}, "qbank"}, HelpCase{{"/?", "import"}, "import"},
        HelpCase{{"restore", "/?"}, "restore"}, HelpCase{{"export", "-?", "100"}, "export"},
        HelpCase{{"check", "-h?"}, "check"}));

// The version wins over --help, and what follows it is not judged: the third list gives --dir
// twice, which after a plain "status" would be a usage error with exit status 2.
TEST(CommandLineVersion, IsTheProjectsVersion) {
    // Each element spells out Arguments because the loop deduces its list type from the elements,
    // which bare braces would not allow.
    for (const Arguments& arguments :
         {Arguments{"--version"}, Arguments{"--help", "--version"},
          Arguments{"--version", "status", "--dir", "a", "--dir", "b"}}) {
        // The expected text is joined from adjacent literals, so QBANK_EXPECTED_VERSION must be
        // defined as a quoted string. The leading 0 is the exit status that describe prints.
        EXPECT_EQ(describe(parseCommandLine(arguments)),
                  "message 0 qbank " QBANK_EXPECTED_VERSION "\n")
            << ::testing::PrintToString(arguments);
    }
}

// One argument list that must be refused, with the core of its message. The test adds the prefix,
// the pointer to help and the line break itself, so the table holds just the part that differs.
struct ErrorCase {
    Arguments arguments;
    std::string message;  // the one line, after "qbank: " and before the pointer to --help
};

class CommandLineUsageError : public ::testing::TestWithParam<ErrorCase> {};

// Rebuilds the full line from the table's short message and compares it with the described result,
// which checks the exit status, the wording and the help pointer at once.
TEST_P(CommandLineUsageError, IsOneLineNamingTheProblemWithExitStatus2) {
    const Arguments& arguments = GetParam().arguments;
    // Works out whether the pointer should name a command's own help. "status --bogus" leads to
    // "qbank status --help". "--dir x status" starts with a dash, and "frobnicate" has a message
    // containing "command", so both lead to "qbank --help". A new message about a command's own
    // options must therefore not contain the word "command", or this would expect the wrong
    // pointer. The check for an empty list comes first because arguments[0] needs an element.
    const bool hasCommand = !arguments.empty() && !arguments[0].starts_with("-") &&
                            GetParam().message.find("command") == std::string::npos;
    const std::string help = hasCommand ? "qbank " + arguments[0] + " --help" : "qbank --help";
    EXPECT_EQ(describe(parseCommandLine(arguments)),
              "message 2 qbank: " + GetParam().message + " (see " + help + ")\n");
}

// The rules of getopt_long, strictly, one case per rule and place.
const std::vector<ErrorCase> kUsageErrors{
    // The command.
    {{}, "no command given"},
    {{"frobnicate"}, "unknown command 'frobnicate'"},
    {{"STATUS"}, "unknown command 'STATUS'"},
    {{"--", "--json"}, "unknown command '--json'"},
    {{"--help=x", "status"}, "option '--help' takes no value"},
    {{"--version=1"}, "option '--version' takes no value"},
    {{"-x", "status"}, "unknown option '-x'"},
    {{"--bogus", "status"}, "unknown option '--bogus'"},
    {{"--dir", "x", "status"}, "unknown option '--dir'"},
    {{"status", "--version"}, "unknown option '--version'"},
    // Unknown options, long and short, wherever they stand.
    {{"status", "--bogus"}, "unknown option '--bogus'"},
    {{"status", "--JSON"}, "unknown option '--JSON'"},
    {{"status", "---dir", "x"}, "unknown option '---dir'"},
    {{"status", "-x"}, "unknown option '-x'"},
    {{"status", "-dir", "x"}, "unknown option '-d'"},
    {{"show", "-5"}, "unknown option '-5'"},
    {{"export", "100", "--out", "x.csv"}, "unknown option '--out'"},
    {{"restore", "100", "--force"}, "unknown option '--force'"},
    // A flag takes no value: not even one that means "yes" or "no".
    {{"import", "100", "q.csv", "--dry-run=no"}, "option '--dry-run' takes no value"},
    {{"import", "100", "q.csv", "--dry-run=off"}, "option '--dry-run' takes no value"},
    {{"import", "100", "q.csv", "--dry-run=0"}, "option '--dry-run' takes no value"},
    {{"import", "100", "q.csv", "--dry-run=-7"}, "option '--dry-run' takes no value"},
    {{"import", "100", "q.csv", "--dry-run=5x"}, "option '--dry-run' takes no value"},
    {{"restore", "--all=false"}, "option '--all' takes no value"},
    {{"status", "--json="}, "option '--json' takes no value"},
    {{"status", "--help=x"}, "option '--help' takes no value"},
    // An option given twice, also as its short and long names.
    {{"import", "100", "q.csv", "--dry-run", "--dry-run"}, "option '--dry-run' given twice"},
    {{"status", "--dir", "a", "--dir", "b"}, "option '--dir' given twice"},
    {{"status", "--dir=a", "--dir=a"}, "option '--dir' given twice"},
    {{"export", "100", "-o", "a", "--output", "b"}, "option '--output' given twice"},
    {{"export", "100", "-oa", "-ob"}, "option '--output' given twice"},
    {{"export", "100", "--format", "json", "--format", "csv"}, "option '--format' given twice"},
    // A missing value, an empty one, and one that looks like an option.
    {{"status", "--dir"}, "option '--dir' needs a value"},
    {{"export", "100", "-o"}, "option '--output' needs a value"},
    {{"export", "100", "--format"}, "option '--format' needs a value"},
    {{"status", "--dir="}, "option '--dir' needs a value that is not empty"},
    {{"export", "100", "-o", ""}, "option '--output' needs a value that is not empty"},
    {{"status", "--dir", "--json"},
     "option '--dir' needs a value, not the option '--json' (write --dir=--json to mean it)"},
    {{"export", "100", "-o", "-x"},
     "option '--output' needs a value, not the option '-x' (write --output=-x to mean it)"},
    // Values from a short list.
    {{"export", "100", "--format", "xml"},
     "option '--format' must be csv, json or xlsx, not 'xml'"},
    {{"export", "100", "--format", "CSV"},
     "option '--format' must be csv, json or xlsx, not 'CSV'"},
    {{"import", "100", "q.csv", "--encoding", "latin1"},
     "option '--encoding' must be utf-8 or windows-1250, not 'latin1'"},
    // Positionals: missing, and one too many (the first of them named).
    {{"show"}, "missing LEVEL|FILE"},
    {{"export"}, "missing LEVEL"},
    {{"export", "-o", "x"}, "missing LEVEL"},
    {{"import"}, "missing LEVEL"},
    {{"import", "100"}, "missing FILE"},
    {{"status", "x", "y"}, "unexpected argument 'x'"},
    {{"status", "show"}, "unexpected argument 'show'"},
    {{"show", "100", "200"}, "unexpected argument '200'"},
    {{"import", "100", "a", "b"}, "unexpected argument 'b'"},
    {{"status", "--dir", "a", "b"}, "unexpected argument 'b'"},
    {{"status", "--", "--json"}, "unexpected argument '--json'"},
    {{"status", "-"}, "unexpected argument '-'"},
    {{"status", "--", "/?"}, "unexpected argument '/?'"},
    // The first problem is the one reported.
    {{"status", "--bogus", "--dir"}, "unknown option '--bogus'"},
    {{"status", "extra", "--bogus"}, "unknown option '--bogus'"},
    // What the command's options mean together.
    {{"restore"}, "name one or more levels, or give --all"},
    {{"restore", "100", "--all"}, "name levels or give --all, not both"},
    {{"show", "100", "--used", "--available"}, "--used and --available exclude each other"},
    {{"diff", "100"}, "missing FILE"},
    {{"add", "100"}, "missing FILE"},
    {{"add", "new.csv"}, "add needs the level first: qbank add LEVEL FILE ('new.csv' is the file)"},
    {{"add", "100", "new.csv", "--all"}, "unknown option '--all'"},
    {{"add", "100", "new.csv", "--allow-empty"}, "unknown option '--allow-empty'"},
    {{"diff", "100", "q.csv", "--dry-run"}, "unknown option '--dry-run'"},
    {{"diff", "100", "q.csv", "--stat=yes"}, "option '--stat' takes no value"},
    {{"undo"}, "missing LEVEL"},
    {{"undo", "100", "200"}, "unexpected argument '200'"},
    {{"undo", "100", "--to"}, "option '--to' needs a value"},
    {{"history", "100", "200"}, "unexpected argument '200'"},
    {{"history", "--prune"}, "--prune and --keep go together"},
    {{"history", "--keep", "2"}, "--prune and --keep go together"},
    {{"history", "--prune", "--keep", "-1"},
     "option '--keep' needs a value, not the option '-1' (write --keep=-1 to mean it)"},
    {{"history", "--prune", "--keep=-1"}, "option '--keep' must be a count of files, not '-1'"},
    {{"history", "--prune", "--keep", "2x"}, "option '--keep' must be a count of files, not '2x'"},
    {{"history", "--prune", "--keep", "99999999999999999999999"},
     "option '--keep' must be a count of files, not '99999999999999999999999'"},
    {{"lint", "--min-available", "ten"},
     "option '--min-available' must be a count of questions, not 'ten'"},
    {{"lint", "--min-available=-1"},
     "option '--min-available' must be a count of questions, not '-1'"},
    {{"lint", "--min-available", "99999999999999999999999"},
     "option '--min-available' must be a count of questions, not '99999999999999999999999'"},
    {{"lint", "--ignore"}, "option '--ignore' needs a value"},
    {{"lint", "--all-records=yes"}, "option '--all-records' takes no value"},
    {{"lint", "--content"}, "unknown option '--content'"},
};

// No name function is given, so the tests are numbered by their position in the vector. A case
// inserted in the middle shifts the numbers of all later ones, which matters to anyone who filters
// by test name.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineUsageError, ::testing::ValuesIn(kUsageErrors));

// An argument list that must be accepted, and the line describe prints for it. A field added to a
// command's line in describe means editing each row of that command here.
struct ParsedCase {
    Arguments arguments;
    std::string parsed;
};

class CommandLineAccepted : public ::testing::TestWithParam<ParsedCase> {};

// If a list is wrongly refused, describe returns a line starting with "message 2", so the failure
// output shows the parser's own complaint next to the expected options.
TEST_P(CommandLineAccepted, GivesTheCommandsOptions) {
    EXPECT_EQ(describe(parseCommandLine(GetParam().arguments)), GetParam().parsed);
}

// The rows also show how values are cut from a word. A long option splits at the first equals
// sign, so "--dir=x=y" gives "x=y". A short one takes the rest of the word as it is, so "-o=x"
// gives "=x", printed as "output==x". The vector type is written out so that each row can be a
// bare pair of braces, which testing::Values could not deduce.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineAccepted,
    ::testing::ValuesIn(std::vector<ParsedCase>{
        {{"status"}, "status dir= json=0"},
        {{"status", "--json", "--dir", "b a"}, "status dir=b a json=1"},
        {{"status", "--dir=x=y"}, "status dir=x=y json=0"},
        // A value that looks like an option, attached with "=".
        {{"status", "--dir=--json"}, "status dir=--json json=0"},
        {{"status", "--"}, "status dir= json=0"},
        {{"show", "100"}, "show 100 dir= filter=all json=0"},
        {{"show", "--json", "--used", "x.dat", "--dir", "d"},
         "show x.dat dir=d filter=used json=1"},
        {{"show", "--available", "200"}, "show 200 dir= filter=available json=0"},
        {{"show", "--", "--json"}, "show --json dir= filter=all json=0"},
        {{"show", "--", "-5"}, "show -5 dir= filter=all json=0"},
        {{"show", "status"}, "show status dir= filter=all json=0"},
        {{"restore", "100", "200", "--dry-run"}, "restore 100 200 all=0 dir= dry=1"},
        {{"restore", "--all", "--dir", "d"}, "restore all=1 dir=d dry=0"},
        {{"restore", "--", "--all", "-x"}, "restore --all -x all=0 dir= dry=0"},
        {{"export", "100"}, "export 100 format= dir= output="},
        {{"export", "100", "-o", "out.csv"}, "export 100 format= dir= output=out.csv"},
        {{"export", "100", "-oout.csv", "--format=json"},
         "export 100 format=json dir= output=out.csv"},
        {{"export", "--output=x.json", "100"}, "export 100 format= dir= output=x.json"},
        {{"export", "-o=x", "100"}, "export 100 format= dir= output==x"},
        // "-" alone is a value and a positional: standard output, standard input.
        {{"export", "100", "-o", "-"}, "export 100 format= dir= output=-"},
        {{"import", "100", "-"},
         "import 100 - format= dir= dry=0 encoding= new=0 other=0 empty=0 sheet="},
        {{"import", "100", "q.csv", "--format", "json", "--dry-run", "--dir", "d"},
         "import 100 q.csv format=json dir=d dry=1 encoding= new=0 other=0 empty=0 sheet="},
        {{"import", "--encoding=windows-1250", "7", "q.csv", "--new-level", "--other-level"},
         "import 7 q.csv format= dir= dry=0 encoding=windows-1250 new=1 other=1 empty=0 sheet="},
        {{"import", "--allow-empty", "100", "q.csv"},
         "import 100 q.csv format= dir= dry=0 encoding= new=0 other=0 empty=1 sheet="},
        // "--" ends qbank's own options as it ends a command's.
        {{"--", "status", "--json"}, "status dir= json=1"},
        {{"--", "show", "--", "-5"}, "show -5 dir= filter=all json=0"},
        {{"import", "500", "q.xlsx", "--sheet", "dane500.dat_2", "--other-level"},
         "import 500 q.xlsx format= dir= dry=0 encoding= new=0 other=1 empty=0 "
         "sheet=dane500.dat_2"},
        {{"import", "500", "q.xlsx", "--sheet=Arkusz 1"},
         "import 500 q.xlsx format= dir= dry=0 encoding= new=0 other=0 empty=0 sheet=Arkusz 1"},
        {{"add", "100", "new.csv"},
         "add 100 new.csv format= dir= dry=0 encoding= new=0 other=0 sheet= history=1 "
         "duplicates=0"},
        {{"add", "--allow-duplicates", "7", "-", "--format=xlsx", "--dry-run", "--dir", "d",
          "--new-level", "--other-level", "--sheet", "s", "--no-history", "--encoding",
          "utf-8"},
         "add 7 - format=xlsx dir=d dry=1 encoding=utf-8 new=1 other=1 sheet=s history=0 "
         "duplicates=1"},
        {{"check"}, "check dir="},
        {{"check", "--dir", "d"}, "check dir=d"},
        {{"check", "500", "old/dane500.dat"}, "check dir= 500 old/dane500.dat"},
        {{"diff", "100", "q.csv"}, "diff 100 q.csv format= dir= encoding= other=0 json=0 stat=0"},
        {{"diff", "--stat", "7", "-", "--json", "--format=json", "--dir", "d", "--encoding",
          "windows-1250", "--other-level"},
         "diff 7 - format=json dir=d encoding=windows-1250 other=1 json=1 stat=1"},
        {{"history"}, "history (all) dir= keep=(none)"},
        {{"history", "500", "--dir", "d"}, "history 500 dir=d keep=(none)"},
        {{"history", "--prune", "--keep", "0"}, "history (all) dir= keep=0"},
        {{"history", "--keep=3", "100", "--prune"}, "history 100 dir= keep=3"},
        {{"undo", "500"}, "undo 500 to= dir="},
        {{"undo", "--to", "20261214T071502Z-dane500-import", "500", "--dir=d"},
         "undo 500 to=20261214T071502Z-dane500-import dir=d"},
        {{"lint"}, "lint dir= json=0 all=0 min=10 ignore="},
        {{"lint", "500", "100", "--json", "--all-records", "--min-available=0", "--ignore",
          "quiet.txt", "--dir", "d"},
         "lint 500 100 dir=d json=1 all=1 min=0 ignore=quiet.txt"},
        {{"lint", "--min-available", "3500", "--", "--json"},
         "lint --json dir= json=0 all=0 min=3500 ignore="},
    }));

// The help reads as a getopt_long program's: a synopsis first, no line beyond 80 columns,
// every option the parser takes named in its command's help, and the main help naming every
// command and where each one's help is.
TEST(CommandLineHelpShape, FitsEightyColumnsAndNamesEveryCommandAndOption) {
    // std::get throws if the answer is not a message, which ends this test as a failure before any
    // text is looked at.
    const std::string main = std::get<CommandLineMessage>(parseCommandLine({"--help"})).text;
    EXPECT_TRUE(main.starts_with("Usage: qbank ")) << main;
    EXPECT_THAT(main, ::testing::HasSubstr("qbank COMMAND --help"));
    EXPECT_THAT(main, ::testing::Not(::testing::HasSubstr("SUBCOMMAND")));
    // Collects each text with its name, so the line checks below run over the main help and the
    // commands' helps alike. The name serves only the failure messages.
    std::vector<std::pair<std::string, std::string>> helps{{"qbank", main}};
    // The loop asks the parser for its commands, so a new command is covered without a change
    // here, and fails until the main help lists it.
    for (const std::string_view command : commandNames()) {
        // The line break and two blanks tie the match to the start of an indented entry, and the
        // blank after the name stops a longer name with the same beginning from passing for it.
        EXPECT_THAT(main, ::testing::HasSubstr("\n  " + std::string(command) + " "));
        const std::string help =
            std::get<CommandLineMessage>(parseCommandLine({std::string(command), "-h"})).text;
        EXPECT_TRUE(help.starts_with("Usage: qbank " + std::string(command) + " ")) << help;
        EXPECT_THAT(help, ::testing::HasSubstr("-h, --help"));
        for (const std::string_view option : commandOptionNames(command)) {
            // The blank after the option makes the match end where the name ends, so a longer
            // option with the same beginning cannot stand in for it. Each option must therefore be
            // followed by a blank at least once in the help, not just by a comma, an equals sign
            // or a line break.
            EXPECT_THAT(help, ::testing::HasSubstr(std::string(option) + " ")) << command;
        }
        // emplace_back builds the pair in place, which permits the explicit conversion from
        // string_view to string. A push_back of a braced pair would not compile.
        helps.emplace_back(command, help);
    }
    for (const auto& [name, help] : helps) {
        std::istringstream lines(help);
        // Raised before use, so the failure messages count lines from 1.
        std::size_t number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            // Bytes are columns here: the help is ASCII.
            EXPECT_LE(line.size(), 80u) << name << " line " << number << ": " << line;
            // Rejects bytes outside ASCII whether char is signed or not: such a byte is negative
            // in the first case and at least 0x80 in the second. This is what lets the width check
            // above count bytes as columns.
            EXPECT_TRUE(std::ranges::all_of(line, [](char c) { return c > 0 && c < 0x7F; }))
                << name << ": " << line;
            // None of these fragments may appear in any help. The search goes line by line, so it
            // finds a fragment anywhere within a line but not one split over two.
            for (const std::string_view old : {"Positionals:", "REQUIRED", "Excludes:", "TEXT:{"}) {
                EXPECT_EQ(line.find(old), std::string::npos) << name << ": " << line;
            }
        }
    }
}

// The fuzz target's seeds, read as it reads them (arguments split at NUL bytes): each is the
// command its name says, so that fuzzing starts from inside every command.
struct SeedCase {
    // The seed's file name inside QBANK_FUZZ_SEEDS. It also becomes the test's name, with its
    // dashes removed.
    std::string seed;
    std::string parsed;
};

class CommandLineFuzzSeed : public ::testing::TestWithParam<SeedCase> {};

// Splits the seed's bytes into arguments, then compares the parsed result with the table, so a
// change to the command line rules that makes a seed stale shows up here.
TEST_P(CommandLineFuzzSeed, ParsesToItsCommand) {
    // Binary mode matters because the NUL bytes and any line breaks are part of the arguments and
    // must arrive unchanged.
    std::ifstream file(std::string(QBANK_FUZZ_SEEDS) + "/" + GetParam().seed, std::ios::binary);
    ASSERT_TRUE(file) << GetParam().seed;
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    // Starts with one empty argument, so back() is valid from the first byte on. The bytes "lint",
    // NUL, "500" give two arguments; a NUL at the end would add an empty third one, and an empty
    // file gives one empty argument rather than none. A line break at the end of a seed would
    // become part of its last argument.
    Arguments arguments(1);
    for (const char c : bytes) {
        if (c == '\0') {
            arguments.emplace_back();
        } else {
            arguments.back().push_back(c);
        }
    }
    EXPECT_EQ(describe(parseCommandLine(arguments)), GetParam().parsed);
}

// Seeds are not limited to accepted commands: "help" and "restore-conflict" must give messages,
// with exit status 0 and 2. The help row takes its text from the reference file, so it follows
// that file when the main help changes.
INSTANTIATE_TEST_SUITE_P(
    Seeds, CommandLineFuzzSeed,
    ::testing::Values(
        SeedCase{"export", "export 500 format= dir= output=x.json"},
        SeedCase{"help", "message 0 " + referenceHelp("qbank")},
        SeedCase{
            "import",
            "import 500 level.csv format=csv dir= dry=1 encoding= new=0 other=0 empty=0 sheet="},
        SeedCase{"restore-all", "restore all=1 dir= dry=1"},
        SeedCase{"restore-conflict",
                 "message 2 qbank: name levels or give --all, not both (see qbank restore "
                 "--help)\n"},
        SeedCase{"show-used", "show 500 dir=bank filter=used json=0"},
        SeedCase{"status-json", "status dir= json=1"},
        SeedCase{"lint-ignore", "lint 500 dir= json=0 all=1 min=3 ignore=quiet.txt"}),
    [](const ::testing::TestParamInfo<SeedCase>& testCase) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "restore-all"
        // becomes "restoreall". The names must also be unique, so two seeds may not differ in
        // dashes alone.
        std::string name = testCase.param.seed;
        std::erase(name, '-');
        return name;
    });

// Any list of arguments gets an answer; built from the pieces the parser reacts to.
TEST(CommandLineAnyArguments, AlwaysGetsACommandOrAMessage) {
    // The pieces mix commands, flags, options that want a value, plain values and malformed words,
    // among them an empty string and one outside ASCII. A new command or option reaches this test
    // only when it is added here.
    const std::vector<std::string> pieces{"status",
                                          "show",
                                          "restore",
                                          "export",
                                          "import",
                                          "check",
                                          "--",
                                          "-",
                                          "--help",
                                          "-h",
                                          "-hx",
                                          "--version",
                                          "--version=0",
                                          "--dir",
                                          "--dir=",
                                          "--json",
                                          "--json=maybe",
                                          "--used",
                                          "--available",
                                          "--all",
                                          "--dry-run",
                                          "--format",
                                          "xml",
                                          "csv",
                                          "-o",
                                          "-ox",
                                          "100",
                                          "--bogus",
                                          "-x",
                                          "---",
                                          "--=",
                                          "-=",
                                          "",
                                          "\xC5\xBC",
                                          "--encoding",
                                          "--new-level",
                                          "diff",
                                          "history",
                                          "undo",
                                          "--stat",
                                          "--prune",
                                          "--keep",
                                          "--to",
                                          "lint",
                                          "--ignore",
                                          "--min-available",
                                          "--all-records"};
    // The standard fixes this generator's output for a given seed, and the plain remainders below
    // keep the choices the same with every library, so a failing list comes back on each run.
    // Adding or removing a piece changes the lists.
    std::mt19937 random(11);
    for (int round = 0; round < 5000; ++round) {
        // Gives 0 to 6 arguments, so the empty list is tried as well.
        Arguments arguments(random() % 7);
        for (std::string& argument : arguments) {
            // Pieces are drawn with repetition, so options given twice and options followed by
            // other options come up as well as well-formed lists.
            argument = pieces[random() % pieces.size()];
        }
        // For a list that parses to a command, returning at all is the whole check; the options
        // are not looked at. An exception here fails the test.
        const ParsedCommandLine parsed = parseCommandLine(arguments);
        if (const auto* message = std::get_if<CommandLineMessage>(&parsed)) {
            // A message is either an answer to help or version, with status 0, or a usage error,
            // with status 2. Status 1 is not the parser's to give: in the check command's tests it
            // means that problems were found.
            EXPECT_TRUE(message->exitStatus == 0 || message->exitStatus == 2);
            // Fatal, because back() on an empty string in the next check would be undefined
            // behaviour.
            ASSERT_FALSE(message->text.empty());
            EXPECT_EQ(message->text.back(), '\n') << ::testing::PrintToString(arguments);
        }
    }
}

}  // namespace
}  // namespace qbank
