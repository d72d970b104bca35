// qbank's command line parser on its own: the help and version texts, every usage error as it
// is worded, and what each accepted argument list asks for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "qbank/command_line.h"

namespace qbank {
namespace {

using Arguments = std::vector<std::string>;

std::string referenceHelp(const std::string& name) {
    std::ifstream file(std::string(QBANK_HELP_DIR) + "/" + name + ".txt", std::ios::binary);
    EXPECT_TRUE(file) << name;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

const char* filterName(ShowFilter filter) {
    return filter == ShowFilter::Used        ? "used"
           : filter == ShowFilter::Available ? "available"
                                             : "all";
}

// The parsed command as one line, so that a table can say what it expects.
std::string describe(const ParsedCommandLine& parsed) {
    std::ostringstream text;
    if (const auto* message = std::get_if<CommandLineMessage>(&parsed)) {
        text << "message " << message->exitStatus << ' ' << message->text;
    } else if (const auto* status = std::get_if<StatusOptions>(&parsed)) {
        text << "status dir=" << status->folder << " json=" << status->json;
    } else if (const auto* show = std::get_if<ShowOptions>(&parsed)) {
        text << "show " << show->levelOrFile << " dir=" << show->folder
             << " filter=" << filterName(show->filter) << " json=" << show->json;
    } else if (const auto* restore = std::get_if<RestoreOptions>(&parsed)) {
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
             << " dry=" << importOptions->dryRun;
    } else if (const auto* check = std::get_if<CheckOptions>(&parsed)) {
        text << "check dir=" << check->folder;
    }
    return text.str();
}

struct HelpCase {
    Arguments arguments;
    std::string reference;  // tests/qbank/help/<reference>.txt
};

class CommandLineHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(CommandLineHelp, IsTheReferenceTextOnStandardOutput) {
    const ParsedCommandLine parsed = parseCommandLine(GetParam().arguments);

    ASSERT_TRUE(std::holds_alternative<CommandLineMessage>(parsed)) << describe(parsed);
    EXPECT_EQ(std::get<CommandLineMessage>(parsed).exitStatus, 0);
    EXPECT_EQ(std::get<CommandLineMessage>(parsed).text, referenceHelp(GetParam().reference));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineHelp,
    ::testing::Values(
        HelpCase{{"--help"}, "qbank"}, HelpCase{{"-h"}, "qbank"},
        HelpCase{{"frobnicate", "--help"}, "qbank"}, HelpCase{{"--help=false"}, "qbank"},
        HelpCase{{"-hx"}, "qbank"}, HelpCase{{"status", "--help"}, "status"},
        HelpCase{{"--help", "status"}, "status"}, HelpCase{{"status", "-hx"}, "status"},
        HelpCase{{"status", "--bogus", "--help"}, "status"},
        HelpCase{{"status", "--", "--help"}, "status"},
        HelpCase{{"show", "--used", "--available", "--help"}, "show"},
        HelpCase{{"restore", "--help", "100", "--all"}, "restore"},
        HelpCase{{"export", "--help"}, "export"}, HelpCase{{"import", "-h"}, "import"},
        HelpCase{{"check", "--help"}, "check"}));

TEST(CommandLineVersion, IsTheProjectsVersionAndWinsOverHelpAndExtras) {
    for (const Arguments& arguments :
         {Arguments{"--version"}, Arguments{"--help", "--version"},
          Arguments{"--bogus", "--version"},
          Arguments{"--version", "status", "--dir", "a", "--dir", "b"},
          Arguments{"status", "--", "--version"}, Arguments{"--version=maybe", "--version"}}) {
        EXPECT_EQ(describe(parseCommandLine(arguments)),
                  "message 0 qbank " QBANK_EXPECTED_VERSION "\n")
            << ::testing::PrintToString(arguments);
    }
}

struct ErrorCase {
    Arguments arguments;
    std::string message;  // the first line; a second one points to --help
};

class CommandLineUsageError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineUsageError, IsWordedAsBeforeWithExitStatus2) {
    EXPECT_EQ(describe(parseCommandLine(GetParam().arguments)),
              "message 2 " + GetParam().message + "\nRun with --help for more information.\n");
}

// Each answer below was recorded from qbank as first built.
const std::vector<ErrorCase> kRecordedErrors{
    {{}, "A subcommand is required"},
    {{"frobnicate"}, "A subcommand is required"},
    {{"restore"}, "restore: name one or more levels, or --all"},
    {{"restore", "100", "--all"}, "LEVEL excludes --all"},
    {{"restore", "--all", "100"}, "LEVEL excludes --all"},
    {{"restore", "100", "--force"}, "The following argument was not expected: --force"},
    {{"show"}, "LEVEL|FILE is required"},
    {{"show", "100", "--used", "--available"}, "--used excludes --available"},
    {{"show", "100", "--available", "--used"}, "--used excludes --available"},
    {{"status", "extra"}, "The following argument was not expected: extra"},
    {{"status", "--dir"}, "--dir: 1 required DIR missing"},
    {{"check", "100"}, "The following argument was not expected: 100"},
    {{"export"}, "LEVEL is required"},
    {{"export", "100", "--format", "xml"}, "--format: xml not in {csv,json}"},
    {{"import", "100"}, "FILE is required"},
    {{"import", "100", "q.csv", "--format", "txt"}, "--format: txt not in {csv,json}"},
    {{"show", "100", "200"}, "The following argument was not expected: 200"},
    {{"status", "--dir", "a", "--dir", "b"}, "--dir: At Most 1 required but received 2"},
    {{"status", "--json=maybe"}, "Could not convert: --json = maybe"},
    {{"status", "--dir="}, "--dir: 1 required DIR missing"},
    {{"status", "-x"}, "The following argument was not expected: -x"},
    {{"status", "--", "a"}, "The following argument was not expected: a"},
    {{"status", "--", "--json"}, "The following argument was not expected: --json"},
    {{"restore", "--all=false"}, "restore: name one or more levels, or --all"},
    {{"show", "--used=false", "100", "--available"}, "--used excludes --available"},
    {{"export", "100", "-o"}, "--output: 1 required FILE missing"},
    {{"export", "100", "-o", "out.csv", "-o", "b.csv"},
     "--output: At Most 1 required but received 2"},
    {{"export", "100", "--format"}, "--format: 1 required TEXT:{csv,json} missing"},
    {{"export", "100", "--format", "json", "--format", "csv"},
     "--format: At Most 1 required but received 2"},
    {{"export", "100", "--format", "CSV"}, "--format: CSV not in {csv,json}"},
    {{"export", "100", "200"}, "The following argument was not expected: 200"},
    {{"import"}, "LEVEL is required"},
    {{"import", "100", "a", "b"}, "The following argument was not expected: b"},
    {{"import", "100", "q.csv", "--format"}, "--format: 1 required TEXT:{csv,json} missing"},
    {{"status", "show"}, "The following argument was not expected: show"},
    {{"show", "100", "status"}, "The following argument was not expected: status"},
    {{"--bogus", "status"}, "The following argument was not expected: --bogus"},
    {{"--dir", "x", "status"}, "The following arguments were not expected: x --dir"},
    {{"status", "--version"}, "The following argument was not expected: --version"},
    {{"export", "100", "--output"}, "--output: 1 required FILE missing"},
    {{"-"}, "A subcommand is required"},
    {{"status", "-"}, "The following argument was not expected: -"},
    {{"--"}, "A subcommand is required"},
    {{"--", "status"}, "A subcommand is required"},
    {{"status", "x", "y"}, "The following arguments were not expected: y x"},
    {{"restore", "100", "200", "--all"}, "LEVEL excludes --all"},
    {{"check", "--dir"}, "--dir: 1 required DIR missing"},
    {{"check", "--dir", "a", "b"}, "The following argument was not expected: b"},
    {{"check", "extra", "--bogus"}, "The following arguments were not expected: --bogus extra"},
    {{"--json"}, "A subcommand is required"},
    {{"status", "--JSON"}, "The following argument was not expected: --JSON"},
    {{"STATUS"}, "A subcommand is required"},
    {{"status", "---dir", "x"}, "The following arguments were not expected: x ---dir"},
    {{"status", "-dir", "x"}, "The following arguments were not expected: x -dir"},
    {{"export", "-o", "x"}, "LEVEL is required"},
    {{"status", "--dir", "x", "extra1", "extra2"},
     "The following arguments were not expected: extra2 extra1"},
    {{"status", "--dir", "a", "--dir", "b", "--help"}, "--dir: At Most 1 required but received 2"},
    {{"status", "--json=maybe", "--help"}, "Could not convert: --json = maybe"},
    {{"export", "100", "--format", "xml", "--help"}, "--format: xml not in {csv,json}"},
    {{"--version=maybe"}, "Could not convert: --version = maybe"},
    {{"--version=false"}, "A subcommand is required"},
    {{"status", "--json=abc"}, "Could not convert: --json = abc"},
    {{"--bogus", "status", "extra"}, "The following argument was not expected: --bogus"},
    {{"frobnicate", "status"}, "The following argument was not expected: frobnicate"},
    {{"status", "--dir", "a", "--dir", "b", "--bogus"}, "--dir: At Most 1 required but received 2"},
    {{"export", "100", "--format", "xml", "--format", "csv"}, "--format: xml not in {csv,json}"},
    {{"export", "100", "--format", "csv", "--format", "xml"}, "--format: xml not in {csv,json}"},
    {{"export", "100", "--format", "xml", "--dir", "a", "--dir", "b"},
     "--format: xml not in {csv,json}"},
    {{"export", "100", "--dir", "a", "--dir", "b", "--format", "xml"},
     "--format: xml not in {csv,json}"},
    {{"show", "--used", "100", "--available", "--json=maybe"}, "Could not convert: --json = maybe"},
    {{"show", "--bogus"}, "LEVEL|FILE is required"},
    {{"import", "100", "q.csv", "--format", "txt", "--bogus"}, "--format: txt not in {csv,json}"},
    {{"export", "--format", "xml"}, "--format: xml not in {csv,json}"},
    {{"show", "--used", "--available"}, "LEVEL|FILE is required"},
    {{"restore", "--all=false", "100"}, "LEVEL excludes --all"},
    {{"restore", "--all=maybe", "100"}, "Could not convert: --all = maybe"},
    {{"restore", "--all=maybe", "--dry-run=maybe"}, "Could not convert: --all = maybe"},
    {{"export", "100", "-o", "a", "--output", "b"}, "--output: At Most 1 required but received 2"},
    {{"-xh"}, "A subcommand is required"},
    {{"status", "--dir", "a", "extra", "--dir", "b"}, "--dir: At Most 1 required but received 2"},
    {{"export", "100", "--format="}, "--format: 1 required TEXT:{csv,json} missing"},
    {{"show", "100", "--used=maybe", "--available=maybe"}, "Could not convert: --used = maybe"},
    {{"status", "--dir=a", "--dir=b"}, "--dir: At Most 1 required but received 2"},
    {{"restore", "--all", "--all=false"}, "restore: name one or more levels, or --all"},
    {{"restore", "100", "--", "--all"}, "The following argument was not expected: --all"},
    {{"import", "100", "--format", "csv"}, "FILE is required"},
    {{"export", "100", "--format", "json", "--json"},
     "The following argument was not expected: --json"},
    {{"show", "--", "100", "200"}, "The following arguments were not expected: 200 --"},
    {{"status", "--", "a", "--", "b"}, "The following arguments were not expected: b -- a"},
    {{"status", "x", "--", "y"}, "The following argument was not expected: y"},
    {{"status", "-xh"}, "The following argument was not expected: -xh"},
    {{"status", "--json=maybe", "--dir"}, "--dir: 1 required DIR missing"},
    {{"--help", "status", "--dir"}, "--dir: 1 required DIR missing"},
    {{"status", "--json=maybe", "--json=abc"}, "Could not convert: --json = maybe,abc"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineUsageError, ::testing::ValuesIn(kRecordedErrors));

struct ParsedCase {
    Arguments arguments;
    std::string parsed;
};

class CommandLineAccepted : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(CommandLineAccepted, GivesTheCommandsOptions) {
    EXPECT_EQ(describe(parseCommandLine(GetParam().arguments)), GetParam().parsed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineAccepted,
    ::testing::ValuesIn(std::vector<ParsedCase>{
        {{"status"}, "status dir= json=0"},
        {{"status", "--json", "--dir", "b a"}, "status dir=b a json=1"},
        {{"status", "--dir=x=y"}, "status dir=x=y json=0"},
        {{"status", "--dir", "--json"}, "status dir=--json json=0"},
        {{"status", "--dir=", "-x"}, "status dir=-x json=0"},
        {{"status", "--"}, "status dir= json=0"},
        {{"status", "--json=false", "--json"}, "status dir= json=1"},
        {{"status", "--json", "--json=no"}, "status dir= json=0"},
        {{"status", "--json=maybe", "--json={}"}, "status dir= json=1"},
        {{"status", "--json=1x"}, "status dir= json=1"},
        {{"status", "--json=-1"}, "status dir= json=0"},
        {{"status", "--json=0"}, "status dir= json=0"},
        {{"status", "--json=Y"}, "status dir= json=1"},
        {{"status", "--json=ON"}, "status dir= json=1"},
        {{"status", "--json=Disable"}, "status dir= json=0"},
        {{"status", "--json= 7"}, "status dir= json=1"},
        {{"status", "--json=99999999999999999999"}, "status dir= json=1"},
        {{"status", "--json=-99999999999999999999"}, "status dir= json=0"},
        {{"status", "--json=9223372036854775808"}, "status dir= json=1"},
        {{"status", "--json=-9223372036854775808"}, "status dir= json=0"},
        {{"show", "100"}, "show 100 dir= filter=all json=0"},
        {{"show", "--json", "--used", "x.dat", "--dir", "d"},
         "show x.dat dir=d filter=used json=1"},
        {{"show", "--available", "200"}, "show 200 dir= filter=available json=0"},
        {{"show", "--used=false", "300"}, "show 300 dir= filter=all json=0"},
        {{"show", "-5"}, "show -5 dir= filter=all json=0"},
        {{"show", "--", "--json"}, "show --json dir= filter=all json=0"},
        {{"show", "status"}, "show status dir= filter=all json=0"},
        {{"restore", "100", "200", "--dry-run"}, "restore 100 200 all=0 dir= dry=1"},
        {{"restore", "--all", "--dir", "d"}, "restore all=1 dir=d dry=0"},
        {{"restore", "--", "--all", "-x"}, "restore --all -x all=0 dir= dry=0"},
        {{"export", "100"}, "export 100 format= dir= output="},
        {{"export", "100", "-oout.csv", "--format=json"},
         "export 100 format=json dir= output=out.csv"},
        {{"export", "-o=x", "100"}, "export 100 format= dir= output==x"},
        {{"import", "100", "q.csv", "--format", "json", "--dry-run", "--dir", "d"},
         "import 100 q.csv format=json dir=d dry=1"},
        {{"check"}, "check dir="},
        {{"check", "--dir", "d"}, "check dir=d"},
    }));

// Any list of arguments gets an answer; built from the pieces the parser reacts to.
TEST(CommandLineAnyArguments, AlwaysGetsACommandOrAMessage) {
    const std::vector<std::string> pieces{
        "status",      "show",  "restore",   "export",   "import",       "check",
        "--",          "-",     "--help",    "-h",       "-hx",          "--version",
        "--version=0", "--dir", "--dir=",    "--json",   "--json=maybe", "--used",
        "--available", "--all", "--dry-run", "--format", "xml",          "csv",
        "-o",          "-ox",   "100",       "--bogus",  "-x",           "---",
        "--=",         "-=",    "",          "\xC5\xBC"};
    std::mt19937 random(11);
    for (int round = 0; round < 5000; ++round) {
        Arguments arguments(random() % 7);
        for (std::string& argument : arguments) {
            argument = pieces[random() % pieces.size()];
        }
        const ParsedCommandLine parsed = parseCommandLine(arguments);
        if (const auto* message = std::get_if<CommandLineMessage>(&parsed)) {
            EXPECT_TRUE(message->exitStatus == 0 || message->exitStatus == 2);
            ASSERT_FALSE(message->text.empty());
            EXPECT_EQ(message->text.back(), '\n') << ::testing::PrintToString(arguments);
        }
    }
}

}  // namespace
}  // namespace qbank
