// qbank's command line as a whole: help, version, usage errors, and arguments beyond ASCII.
#include <fstream>
#include <iterator>

#include "qbank_test.h"

namespace qbank::test {
namespace {

using ::testing::HasSubstr;

// Adds nothing to QbankTest; it gives these tests a suite name of their own, and UsageErrorTest
// derives from it too.
class CommandLineTest : public QbankTest {};

TEST_F(CommandLineTest, VersionPrintsTheProjectsVersion) {
    const ProgramRun result = run({"--version"});

    EXPECT_EQ(result.exitStatus, 0);
    // The macro has to be a string literal, because the compiler joins it to "qbank ". Comparing
    // the whole vector also fails on a second line of output.
    EXPECT_EQ(linesOf(result.out), std::vector<std::string>{"qbank " QBANK_EXPECTED_VERSION});
}

TEST_F(CommandLineTest, HelpNamesTheCommands) {
    const ProgramRun result = run({"--help"});

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_THAT(result.out, HasSubstr("Usage: qbank"));
    for (const char* command : {"status", "show", "restore", "export", "import", "check"}) {
        // The line break and two blanks before the name, and the blank after it, tie the match to
        // a row of the command list; the word "show" inside a sentence would not pass.
        EXPECT_THAT(result.out, HasSubstr(std::string("\n  ") + command + " ")) << command;
    }
}

TEST_F(CommandLineTest, HelpOfACommandNamesItsOptions) {
    const ProgramRun result = run({"restore", "--help"});

    EXPECT_EQ(result.exitStatus, 0);
    for (const char* option : {"--all", "--dir", "--dry-run"}) {
        EXPECT_THAT(result.out, HasSubstr(option)) << option;
    }
}

TEST_F(CommandLineTest, HelpOfExportAndImportExplainsTheRows) {
    const ProgramRun exportHelp = run({"export", "--help"});
    const ProgramRun importHelp = run({"import", "--help"});

    EXPECT_EQ(exportHelp.exitStatus, 0);
    for (const char* text : {"--format", "--dir", "--output", "OFFSET=HEX", "byte for byte"}) {
        EXPECT_THAT(exportHelp.out, HasSubstr(text)) << text;
    }
    EXPECT_EQ(importHelp.exitStatus, 0);
    // The last two texts are limits that a user's rows can break: the code page the letters must
    // fit and the most records a level holds.
    for (const char* text : {"--format", "--dir", "--dry-run", "Windows-1250", "3500"}) {
        EXPECT_THAT(importHelp.out, HasSubstr(text)) << text;
    }
}

// The texts themselves are pinned by the parser's tests; here they must reach the right stream
// unchanged.
TEST_F(CommandLineTest, HelpAndUsageErrorsReachTheirStreamsUnchanged) {
    // Opened as binary so that no line end is translated and the comparison below is byte for
    // byte.
    std::ifstream reference(QBANK_HELP_DIR "/export.txt", std::ios::binary);
    const std::string exportHelp(std::istreambuf_iterator<char>(reference), {});

    const ProgramRun help = run({"export", "--help"});
    // There are two mistakes here, a surplus "extra" and a --dir without its folder; the expected
    // text pins which of them is reported.
    const ProgramRun error = run({"status", "extra", "--dir"});

    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.out, exportHelp);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(error.exitStatus, 2);
    EXPECT_EQ(error.out, "");
    EXPECT_EQ(error.err, "qbank: option '--dir' needs a value (see qbank status --help)\n");
}

// The parameter is the argument list without the program's name, so an empty vector stands for
// running qbank with nothing after it.
class UsageErrorTest : public CommandLineTest,
                       public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(UsageErrorTest, ExitsWithStatus2AndTellsWhy) {
    // A real level file lies in the bank so that a command which ran in spite of its bad arguments
    // would have something to change, and the second snapshot would show it.
    writeLevel("100", bankBytes(plainRecords(1)));
    const auto before = bankSnapshot();

    const ProgramRun result = run(GetParam());

    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
    EXPECT_EQ(bankSnapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrorTest,
    ::testing::Values(
        std::vector<std::string>{}, std::vector<std::string>{"frobnicate"},
        std::vector<std::string>{"restore"}, std::vector<std::string>{"restore", "100", "--all"},
        std::vector<std::string>{"restore", "100", "--force"}, std::vector<std::string>{"show"},
        std::vector<std::string>{"show", "100", "--used", "--available"},
        std::vector<std::string>{"status", "extra"}, std::vector<std::string>{"status", "--dir"}));

// The q.csv files named here are not created. A missing import file ends with status 1, so status
// 2 shows that the arguments are refused before the file is looked for.
INSTANTIATE_TEST_SUITE_P(
    Authoring, UsageErrorTest,
    ::testing::Values(std::vector<std::string>{"export"},
                      std::vector<std::string>{"export", "100", "--format", "xml"},
                      std::vector<std::string>{"import", "100"},
                      std::vector<std::string>{"import", "100", "q.csv", "--format", "txt"},
                      std::vector<std::string>{"check", "old/100"},
                      std::vector<std::string>{"import", "100", "../q.csv", "--dry-run=no"},
                      std::vector<std::string>{"export", "100", "--dir", "--json"}));

TEST_F(CommandLineTest, FolderNamesBeyondAsciiReachTheProgramIntact) {
    const std::filesystem::path polish =
        folder_.root() / std::filesystem::path(u8"bank \u017c\u00f3\u0142\u0107");
    std::filesystem::create_directory(polish);
    writeBytes(polish / "dane300.dat", bankBytes(plainRecords(4)));
    // In C++20 u8string() holds char8_t, which does not convert to std::string, so the bytes are
    // copied one by one into the argument below.
    const std::u8string folderName = polish.u8string();

    // The program starts in the root, not in the bank, so it can find dane300.dat only if the
    // folder's name arrives undamaged.
    const ProgramRun result = runQbankProgram(
        {"status", "--dir", std::string(folderName.begin(), folderName.end())}, folder_.root());

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("dane300.dat"));
    bool found = false;
    for (const std::string& line : linesOf(result.out)) {
        found = found || squeezed(line) == "300 dane300.dat yes 4 0 4 0 ................ -";
    }
    EXPECT_TRUE(found) << result.out;
}

}  // namespace
}  // namespace qbank::test
