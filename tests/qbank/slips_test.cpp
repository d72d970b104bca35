// A user's slips, each answered in the user's terms: what was given, the exit status, and the
// message, one row each. The bank is left as it was by every one of them.
#include <fstream>
#include <iterator>

#include "qbank_test.h"

namespace qbank::test {
namespace {

// Picks what the test body puts into the bank folder before the run. The body asks about NoLevels
// and BankLink separately, so a BankLink row first gets the two level files and then the link to
// one of them.
enum class Folder {
    Bank,      // dane100.dat and dane500.dat
    BankLink,  // the same, and "copy" another name (a hard link) of dane100.dat
    NoLevels,  // a folder of other files, none of the bank's
};

// One row of the table below. The rows fill the fields by position, so a new field or a changed
// order means touching every row. Both output streams are compared whole, so one extra line from
// the program fails a row.
struct Slip {
    // GoogleTest appends this to the test's name, so it must be unique among the rows and hold
    // only letters, digits and underscores.
    std::string name;  // the test's name
    Folder folder;
    std::vector<std::string> arguments;
    int exitStatus;
    std::string err;  // standard error, whole
    std::string out;  // standard output, whole
};

// Opened in binary mode so that the line ends are compared as they stand in the file. A file that
// cannot be opened gives an empty string here and no error; the row then fails when the program
// prints its help.
std::string helpText(const std::string& name) {
    std::ifstream file(std::string(QBANK_HELP_DIR) + "/" + name + ".txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The form of the usage errors that point to a command's help. usage("restore", "'all' is not a
// level: did you mean --all?") gives "qbank: 'all' is not a level: did you mean --all? (see qbank
// restore --help)" and a line end.
std::string usage(const std::string& command, const std::string& problem) {
    return "qbank: " + problem + " (see qbank " + command + " --help)\n";
}

// Holds neither the "qbank: " prefix nor the line end, because restore --all goes on with ";
// nothing restored" where status and check stop. It must stay above kSlips, which reads it while
// it is being initialised.
const std::string kNoLevelFile =
    "no level file in the working folder: is this the quiz's folder? It holds the files "
    "dane100.dat to dane1000000.dat; name it with --dir";

// The level and the file are passed separately because the message repeats the file name as it was
// typed: DANE100.DAT stays in capitals beside level 100.
std::string levelFileName(const std::string& command, const std::string& level,
                          const std::string& file) {
    return usage(command, "give the level, " + level + ", not the file name " + file +
                              "; to read a file by its path, use show, check or export with "
                              "the path");
}

// `name` is the device in capitals, `output` the argument as typed. If the two are equal the name
// is said once, "qbank: CON is a device"; otherwise the argument comes first, "qbank: nul.csv: NUL
// is a device". The comparison heeds case, so a typed "nul" would take the longer form.
std::string device(const std::string& output, const std::string& name) {
    return "qbank: " + (output == name ? std::string() : output + ": ") + name +
           " is a device, not a file (Windows keeps the name, with any extension, for it in "
           "every folder); write the export under another name, such as level500.csv, or to "
           "standard output with -o -\n";
}

// `of` is the whole phrase for the file behind the stream, since the wording depends on it: "the
// question bank file dane500.dat" or "the file ../level100.csv". For the hard link the argument
// says "copy" while the phrase names dane100.dat.
std::string stream(const std::string& output, const std::string& of) {
    return "qbank: " + output + ": a ':' after the drive names a stream of " + of +
           " on NTFS, not a file of its own; write the export under a name without ':', such "
           "as level500.csv\n";
}

// `folder` is the value as it reaches the program, with the stray quote and whatever followed it:
// in the row with a blank, --json has become part of the folder name. `meant` is the spelling to
// suggest, which carries quotes of its own when the folder has a blank in it.
std::string cmdQuote(const std::string& folder, const std::string& meant) {
    return usage("status", "--dir '" + folder +
                               "': the folder name holds \", which cmd leaves "
                               "from \\\" at its end: write " +
                               meant + " without the last backslash");
}

// The message writes --dir and the folder apart even where the row passes them as one argument:
// --dir=bank? is also answered with --dir 'bank?'.
std::string refusedCharacter(const std::string& folder, char character) {
    return usage("status", "--dir '" + folder + "': the folder name holds " +
                               std::string(1, character) +
                               ", which Windows allows in no name: give the bank's one folder "
                               "as it is named");
}

// status --json of a folder of no level file: every level, none with a file.
std::string noLevelsJson() {
    // "sound" is true here although the run ends with status 1: no level has a problem, and only
    // the exit status and standard error tell that the bank is absent. The text is built by hand,
    // so the order of the keys and the lack of blanks are checked too.
    std::string json = "{\"folder\":\".\",\"sound\":true,\"levels\":[";
    const char* levels[] = {"100",   "200",    "300",    "500",    "1000",
                            "2000",  "4000",   "8000",   "16000",  "32000",
                            "64000", "125000", "250000", "500000", "1000000"};
    for (const char* level : levels) {
        // The text ends with "[" only before the first level; after that it ends with the "}" of
        // the previous one, so each later entry gets its comma and none trails.
        json += std::string(json.ends_with("[") ? "" : ",") + "{\"level\":\"" + level +
                "\",\"file\":\"dane" + level +
                ".dat\",\"exists\":false,\"records\":null,\"available\":null,\"used\":null,"
                "\"dropped\":null,\"problems\":[]}";
    }
    return json + "]}\n";
}

// Filled before main runs, help files included. Paths in the arguments are relative to the bank
// folder, where each run works, so "../bank.xlsx" lies beside the bank and a bare "nul.csv" would
// lie in it.
const std::vector<Slip> kSlips{
    // Where a level goes.
    {"LevelFileNameToRestore",
     Folder::Bank,
     {"restore", "dane500.dat"},
     2,
     levelFileName("restore", "500", "dane500.dat"),
     ""},
    {"LevelFileNameToUndo",
     Folder::Bank,
     {"undo", "DANE100.DAT"},
     2,
     levelFileName("undo", "100", "DANE100.DAT"),
     ""},
    {"LevelFileNameToImport",
     Folder::Bank,
     {"import", "dane500.dat", "q.csv"},
     2,
     levelFileName("import", "500", "dane500.dat"),
     ""},
    {"AllForTheAllOption",
     Folder::Bank,
     {"restore", "all"},
     2,
     usage("restore", "'all' is not a level: did you mean --all?"),
     ""},
    {"AllForTheAllOptionOfExport",
     Folder::Bank,
     {"export", "ALL", "-o", "../bank.xlsx"},
     2,
     usage("export", "'ALL' is not a level: did you mean --all?"),
     ""},
    {"ImportOfAFileAlone",
     Folder::Bank,
     {"import", "poziom100.csv"},
     2,
     usage("import",
           "import needs the level first: qbank import LEVEL FILE ('poziom100.csv' is the file)"),
     ""},
    {"DiffOfAFileAlone",
     Folder::Bank,
     {"diff", "../poziom100.xlsx"},
     2,
     usage("diff",
           "diff needs the level first: qbank diff LEVEL FILE ('../poziom100.xlsx' is the file)"),
     ""},
    // Windows' own ways to ask for help.
    {"SlashQuestionMarkIsHelp", Folder::Bank, {"/?"}, 0, "", helpText("qbank")},
    {"DashQuestionMarkIsHelp", Folder::Bank, {"-?"}, 0, "", helpText("qbank")},
    {"SlashQuestionMarkAfterACommand", Folder::Bank, {"status", "/?"}, 0, "", helpText("status")},
    // A folder that is not the quiz's.
    {"StatusWithoutABank", Folder::NoLevels, {"status"}, 1, "qbank: " + kNoLevelFile + "\n", ""},
    {"StatusJsonWithoutABank",
     Folder::NoLevels,
     {"status", "--json"},
     1,
     "qbank: " + kNoLevelFile + "\n",
     noLevelsJson()},
    {"CheckWithoutABank", Folder::NoLevels, {"check"}, 1, "qbank: " + kNoLevelFile + "\n", ""},
    {"RestoreAllWithoutABank",
     Folder::NoLevels,
     {"restore", "--all"},
     1,
     "qbank: " + kNoLevelFile + "; nothing restored\n",
     ""},
    // What cmd leaves of "C:\bank0\", and other characters no Windows name holds: never a
    // word about a journal.
    {"FolderEndingInCmdsQuote",
     Folder::Bank,
     {"status", "--dir", "C:\\bank0\""},
     2,
     cmdQuote("C:\\bank0\"", "C:\\bank0"),
     ""},
    {"FolderWithBlanksTakingTheRest",
     Folder::Bank,
     {"status", "--dir", "C:\\bank 0\" --json"},
     2,
     cmdQuote("C:\\bank 0\" --json", "\"C:\\bank 0\""),
     ""},
    {"FolderWithAQuestionMark",
     Folder::Bank,
     {"status", "--dir=bank?"},
     2,
     refusedCharacter("bank?", '?'),
     ""},
    {"FolderWithAStar", Folder::Bank, {"status", "--dir", "*"}, 2, refusedCharacter("*", '*'), ""},
    {"FolderWithAPipe",
     Folder::Bank,
     {"status", "--dir", "bank|more"},
     2,
     refusedCharacter("bank|more", '|'),
     ""},
    {"FolderWithALessThan",
     Folder::Bank,
     {"status", "--dir", "<bank"},
     2,
     refusedCharacter("<bank", '<'),
     ""},
    // Devices as -o.
    {"OutputCon", Folder::Bank, {"export", "100", "-o", "CON"}, 2, device("CON", "CON"), ""},
    {"OutputNul", Folder::Bank, {"export", "100", "-o", "NUL"}, 2, device("NUL", "NUL"), ""},
    {"OutputNulCsv",
     Folder::Bank,
     {"export", "100", "-o", "nul.csv"},
     2,
     device("nul.csv", "NUL"),
     ""},
    {"OutputAuxCsv",
     Folder::Bank,
     {"export", "100", "-o", "../aux.csv"},
     2,
     device("../aux.csv", "AUX"),
     ""},
    {"OutputCom1Csv",
     Folder::Bank,
     {"export", "100", "-o", "COM1.csv"},
     2,
     device("COM1.csv", "COM1"),
     ""},
    {"OutputLpt9WithBlank",
     Folder::Bank,
     {"export", "100", "--output", "lpt9 .tar.gz"},
     2,
     device("lpt9 .tar.gz", "LPT9"),
     ""},
    // Streams as -o: of the bank's file by its name, by another name of it, and of another.
    {"OutputStreamOfABankFile",
     Folder::Bank,
     {"export", "100", "-o", "dane500.dat:x.csv"},
     2,
     stream("dane500.dat:x.csv", "the question bank file dane500.dat"),
     ""},
    {"OutputStreamWithoutExtension",
     Folder::Bank,
     {"export", "100", "-o", "dane500.dat:x"},
     2,
     stream("dane500.dat:x", "the question bank file dane500.dat"),
     ""},
    {"OutputDataStreamOfABankFile",
     Folder::Bank,
     {"export", "100", "-o", "dane500.dat::$DATA"},
     2,
     stream("dane500.dat::$DATA", "the question bank file dane500.dat"),
     ""},
    {"OutputStreamOfALinkToABankFile",
     Folder::BankLink,
     {"export", "500", "-o", "copy:x.csv"},
     2,
     stream("copy:x.csv", "the question bank file dane100.dat"),
     ""},
    {"OutputStreamOfAnotherFile",
     Folder::Bank,
     {"export", "100", "-o", "../level100.csv:x"},
     2,
     stream("../level100.csv:x", "the file ../level100.csv"),
     ""},
};

// GoogleTest builds a new fixture for each row, so each one starts with a folder_ of its own and
// no row sees the files of another.
class SlipTest : public QbankTest, public ::testing::WithParamInterface<Slip> {};

TEST_P(SlipTest, IsAnsweredInTheUsersTerms) {
    const Slip& slip = GetParam();
    if (slip.folder == Folder::NoLevels) {
        writeBytes(folder_.bank() / "notes.txt", {'x'});
    } else {
        writeLevel("100", bankBytes(plainRecords(2)));
        writeLevel("500", bankBytes(plainRecords(3)));
    }
    if (slip.folder == Folder::BankLink) {
        // Has to follow the writing of level 100, since a hard link needs an existing file, and to
        // precede the snapshot, so that the link belongs to the expected state.
        std::filesystem::create_hard_link(levelFile("100"), folder_.bank() / "copy");
    }
    // Taken after the whole setup and right before the run. It covers the bank folder with its
    // history, but not the files beside it.
    const auto before = bankSnapshot();

    const ProgramRun result = run(slip.arguments);

    EXPECT_EQ(result.exitStatus, slip.exitStatus) << result.err;
    EXPECT_EQ(result.err, slip.err);
    EXPECT_EQ(result.out, slip.out);
    EXPECT_EQ(bankSnapshot(), before);
}

// The name of the row ends the test's name, as in
// Rows/SlipTest.IsAnsweredInTheUsersTerms/OutputCon, so a filter can run one row alone.
INSTANTIATE_TEST_SUITE_P(Rows, SlipTest, ::testing::ValuesIn(kSlips),
                         [](const ::testing::TestParamInfo<Slip>& row) { return row.param.name; });

}  // namespace
}  // namespace qbank::test
