// The history of a bank, run as a user would: import, restore and undo keep the file they
// replace, whole and byte for byte; undo puts any kept file back and is itself undone; the
// list tells what each kept file holds; nothing is pruned unless asked; and a bank folder that
// takes no history still works.
#include <regex>

#include "export_samples.h"
#include "qbank_test.h"

namespace qbank::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<FixtureRecord> oldRecords() {
    return {FixtureRecord(1, 1, 0).question("Jaka?"), FixtureRecord(0, 2, 1).question("Kto?"),
            FixtureRecord(1, 3, 1).question("Gdzie?")};
}

// GoogleTest's own regular expressions know no classes or counts on Windows; std::regex does.
MATCHER_P(MatchesRegex, pattern, "matches " + std::string(pattern)) {
    return std::regex_match(std::string(arg), std::regex(std::string(pattern)));
}

class HistoryTest : public QbankTest {
  protected:
    std::filesystem::path historyFolder() const { return folder_.bank() / ".qbank-history"; }

    // The kept files, oldest first as their names sort, as id -> bytes.
    std::vector<std::pair<std::string, Bytes>> kept() const {
        std::vector<std::pair<std::string, Bytes>> files;
        if (!std::filesystem::exists(historyFolder())) {
            return files;
        }
        for (const auto& entry : std::filesystem::directory_iterator(historyFolder())) {
            std::string name = entry.path().filename().string();
            files.emplace_back(name.substr(0, name.size() - 4), readBytes(entry.path()));
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // Imports `csv` into `level` and returns the id that the report names.
    std::string importKeeping(const std::string& level, const std::string& csv) {
        const ProgramRun result = run({"import", level, besideBank("in.csv", csv)});
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return keptId(result.out, level);
    }

    static std::string keptId(const std::string& out, const std::string& level) {
        const std::regex line("level " + level + " \\(dane" + level +
                              "\\.dat\\): the replaced file is kept in the history as "
                              "([0-9]{6,}-[0-9]{8}T[0-9]{6}Z-dane" +
                              level + "-[a-z]+)\n");
        std::smatch found;
        EXPECT_TRUE(std::regex_search(out, found, line)) << out;
        return found.size() > 1 ? found[1].str() : std::string();
    }
};

const std::string kNewCsv =
    std::string(kHeader) + "\r\n1,1,Jaka?,,,,,0,1,\r\n1,9,Nowe?,,,,,0,0,\r\n";

TEST_F(HistoryTest, ImportKeepsTheReplacedFileWholeBeforeReplacingIt) {
    const Bytes old = bankBytes(oldRecords());
    writeLevel("500", old);

    const std::string id = importKeeping("500", kNewCsv);

    EXPECT_THAT(id, MatchesRegex("000001-[0-9]{8}T[0-9]{6}Z-dane500-import"));
    const auto files = kept();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].first, id);
    EXPECT_TRUE(files[0].second == old) << "the kept file differs from the replaced one";
    EXPECT_NE(readBytes(levelFile("500")), old);
    // Nothing else beside the level files: no temporary file of the copy stays.
    EXPECT_EQ(bankSnapshot().size(), 3u);  // dane500.dat, the folder, the kept file
}

TEST_F(HistoryTest, UndoPutsBackTheNewestAndIsItselfUndone) {
    const Bytes old = bankBytes(oldRecords());
    writeLevel("500", old);
    const std::string importId = importKeeping("500", kNewCsv);
    const Bytes imported = readBytes(levelFile("500"));

    const ProgramRun undo = run({"undo", "500"});

    ASSERT_EQ(undo.exitStatus, 0) << undo.err;
    EXPECT_THAT(undo.out, HasSubstr("level 500 (dane500.dat): put back " + importId +
                                    " (3 records): +2 \u22121 ~1 moved 0\n"));
    EXPECT_TRUE(readBytes(levelFile("500")) == old);
    const std::string undoId = keptId(undo.out, "500");
    auto files = kept();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.back().first, undoId);
    EXPECT_TRUE(files.back().second == imported);

    const ProgramRun redo = run({"undo", "500"});

    ASSERT_EQ(redo.exitStatus, 0) << redo.err;
    EXPECT_THAT(redo.out, HasSubstr("put back " + undoId + " (2 records)"));
    EXPECT_TRUE(readBytes(levelFile("500")) == imported);
    EXPECT_EQ(kept().size(), 3u);

    const ProgramRun back = run({"undo", "500", "--to", importId});

    ASSERT_EQ(back.exitStatus, 0) << back.err;
    EXPECT_TRUE(readBytes(levelFile("500")) == old);
    EXPECT_EQ(kept().size(), 4u);
}

TEST_F(HistoryTest, UndoRefusesWhatTheHistoryDoesNotHold) {
    writeLevel("500", bankBytes(oldRecords()));
    writeLevel("100", bankBytes(oldRecords()));
    const std::string id = importKeeping("100", kNewCsv);
    const auto before = bankSnapshot();

    const ProgramRun none = run({"undo", "500"});
    const ProgramRun otherLevel = run({"undo", "500", "--to", id});
    const ProgramRun unknown = run({"undo", "100", "--to", "20200101T000000Z-dane100-import"});

    EXPECT_EQ(none.exitStatus, 1);
    EXPECT_EQ(none.err,
              "qbank: level 500 (dane500.dat): the history holds no file of this level\n");
    EXPECT_EQ(otherLevel.exitStatus, 2);
    EXPECT_THAT(otherLevel.err, HasSubstr("the history holds no file " + id));
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(bankSnapshot(), before);
}

TEST_F(HistoryTest, RestoreKeepsEachLevelsFileAndCountsThem) {
    const Bytes old = bankBytes(oldRecords());
    writeLevel("100", old);
    writeLevel("200", old);

    const ProgramRun result = run({"restore", "100", "200"});

    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string id100 = keptId(result.out, "100");
    const std::string id200 = keptId(result.out, "200");
    EXPECT_THAT(id100, HasSubstr("-dane100-restore"));
    EXPECT_THAT(result.out, HasSubstr("history: 2 replaced files kept in .qbank-history\n"));
    const auto files = kept();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].second == old && files[1].second == old);
    EXPECT_NE(readBytes(levelFile("100")), old);
}

// A backup that the clean-up puts back beside a missing level file is what the command then
// replaces: the history keeps it, so the backup's questions are not lost to an undo.
TEST_F(HistoryTest, ABackupPutBackByTheCleanUpIsKeptBeforeItIsReplaced) {
    const Bytes old = bankBytes(oldRecords());
    for (const char* command : {"import", "restore"}) {
        SCOPED_TRACE(command);
        std::filesystem::remove_all(historyFolder());
        std::filesystem::remove(levelFile("500"));
        writeBytes(folder_.bank() / "dane500.dat.~qr4242b", old);

        const ProgramRun result = std::string(command) == "import"
                                      ? run({"import", "500", besideBank("in.csv", kNewCsv)})
                                      : run({"restore", "500"});

        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_THAT(result.out, HasSubstr("put back dane500.dat.~qr4242b"));
        EXPECT_THAT(keptId(result.out, "500"), HasSubstr(std::string("-dane500-") + command));
        const auto files = kept();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(files[0].second == old) << "the history lacks the backup's questions";
        EXPECT_NE(readBytes(levelFile("500")), old);
    }
}

// The same for an undo: the history keeps the backup's questions before the kept file
// replaces them, and the clean-up that put it back is said.
TEST_F(HistoryTest, ABackupPutBackBeforeAnUndoIsKeptBeforeItIsReplaced) {
    writeLevel("500", bankBytes({FixtureRecord(1, 1, 0)}));
    const std::string earlier = importKeeping("500", kNewCsv);
    const Bytes old = bankBytes(oldRecords());
    std::filesystem::remove(levelFile("500"));
    writeBytes(folder_.bank() / "dane500.dat.~qr4242b", old);

    const ProgramRun result = run({"undo", "500"});

    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("put back dane500.dat.~qr4242b"));
    EXPECT_THAT(result.out, HasSubstr("put back " + earlier));
    EXPECT_THAT(keptId(result.out, "500"), HasSubstr("-dane500-undo"));
    bool backupKept = false;
    for (const auto& [name, bytes] : kept()) backupKept = backupKept || bytes == old;
    EXPECT_TRUE(backupKept) << "the history lacks the backup's questions";
    EXPECT_EQ(readBytes(levelFile("500")), bankBytes({FixtureRecord(1, 1, 0)}));
    EXPECT_FALSE(std::filesystem::exists(folder_.bank() / "dane500.dat.~qr4242b"));
}

TEST_F(HistoryTest, DryRunsAndDiffsKeepNothing) {
    writeLevel("500", bankBytes(oldRecords()));
    const std::string file = besideBank("in.csv", kNewCsv);

    EXPECT_EQ(run({"import", "500", file, "--dry-run"}).exitStatus, 0);
    EXPECT_EQ(run({"restore", "500", "--dry-run"}).exitStatus, 0);
    EXPECT_EQ(run({"diff", "500", file}).exitStatus, 1);
    EXPECT_EQ(run({"history"}).out, "no history kept in .qbank-history\n");

    EXPECT_FALSE(std::filesystem::exists(historyFolder()));
}

TEST_F(HistoryTest, TheListTellsRecordsAndHowManyDifferFromTheLevelNow) {
    writeLevel("500", bankBytes(oldRecords()));
    writeLevel("100", bankBytes({FixtureRecord(1, 1, 0)}));
    const std::string first = importKeeping("500", kNewCsv);
    const std::string second =
        importKeeping("500", std::string(kHeader) + "\r\n1,1,Jaka?,,,,,0,1,\r\n");
    const std::string other = importKeeping("100", kNewCsv);

    const ProgramRun all = run({"history"});
    const ProgramRun one = run({"history", "500"});

    ASSERT_EQ(all.exitStatus, 0) << all.err;
    const std::vector<std::string> lines = linesOf(all.out);
    ASSERT_EQ(lines.size(), 4u) << all.out;
    EXPECT_EQ(squeezed(lines[0]), "id level command time records differ");
    // Within one second, levels come in any order; each line is found by its id.
    const auto lineOf = [&lines](const std::string& id) {
        for (const std::string& line : lines) {
            if (line.starts_with(id + " ")) {
                return squeezed(line);
            }
        }
        return std::string("no line for " + id);
    };
    // The first import replaced the three old records, all of which differ from the one
    // record now (its Available and leftover bytes differ, the two others are not there);
    // the second replaced the two imported ones, one of which differs.
    EXPECT_THAT(lineOf(first), MatchesRegex(first + " 500 import [0-9-]+ [0-9:]+ UTC 3 3"));
    EXPECT_THAT(lineOf(second), MatchesRegex(second + " 500 import .* UTC 2 1"));
    EXPECT_THAT(lineOf(other), MatchesRegex(other + " 100 import .* UTC 1 2"));
    EXPECT_LT(all.out.find(first), all.out.find(second));
    ASSERT_EQ(one.exitStatus, 0) << one.err;
    EXPECT_EQ(linesOf(one.out).size(), 3u) << one.out;
}

TEST_F(HistoryTest, OnlyPruneRemovesAndKeepsTheNewestOfEachLevel) {
    writeLevel("500", bankBytes(oldRecords()));
    writeLevel("100", bankBytes(oldRecords()));
    importKeeping("500", kNewCsv);
    importKeeping("500", std::string(kHeader) + "\r\n1,1,a,,,,,0,1,\r\n");
    const Bytes beforeLast = readBytes(levelFile("500"));
    const std::string newest500 = importKeeping("500", kNewCsv);
    const std::string only100 = importKeeping("100", kNewCsv);
    ASSERT_EQ(kept().size(), 4u);

    EXPECT_EQ(run({"history", "--keep", "1"}).exitStatus, 2);
    EXPECT_EQ(run({"history", "--prune"}).exitStatus, 2);
    EXPECT_EQ(run({"history", "--prune", "--keep", "x"}).exitStatus, 2);
    EXPECT_EQ(kept().size(), 4u);

    const ProgramRun pruned = run({"history", "--prune", "--keep", "1"});

    ASSERT_EQ(pruned.exitStatus, 0) << pruned.err;
    EXPECT_THAT(pruned.out, HasSubstr("history: removed 2, kept 2\n"));
    const auto files = kept();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].first, only100 < newest500 ? only100 : newest500);
    for (const auto& [id, bytes] : files) {
        EXPECT_TRUE(id == only100 || id == newest500) << id;
        if (id == newest500) {
            EXPECT_TRUE(bytes == beforeLast);
        }
    }
    EXPECT_EQ(run({"history", "100", "--prune", "--keep", "0"}).exitStatus, 0);
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(kept()[0].first, newest500);
}

// A file kept while the clock was ahead (a laptop's clock set forward, then corrected) is no
// newer for it: undo takes the file kept last and a second undo takes the first back, and
// prune keeps the newest. The same for a file that an earlier qbank named by its time alone,
// which comes before every numbered file.
TEST_F(HistoryTest, AFileKeptWhileTheClockWasAheadIsNotTheNewest) {
    for (const std::string ahead :
         {"20991231T235959Z-dane500-import", "000001-20991231T235959Z-dane500-import"}) {
        SCOPED_TRACE(ahead);
        std::filesystem::remove_all(historyFolder());
        std::filesystem::create_directory(historyFolder());
        const Bytes aheadBytes = bankBytes({FixtureRecord(1, 77, 0).question("Stare?")});
        writeBytes(historyFolder() / (ahead + ".dat"), aheadBytes);
        writeLevel("500", bankBytes(oldRecords()));
        importKeeping("500", kNewCsv);
        const Bytes second = readBytes(levelFile("500"));
        const std::string secondId =
            importKeeping("500", std::string(kHeader) + "\r\n1,1,Jaka?,,,,,0,1,\r\n");
        const Bytes third = readBytes(levelFile("500"));

        const ProgramRun undo = run({"undo", "500"});
        ASSERT_EQ(undo.exitStatus, 0) << undo.err;
        EXPECT_THAT(undo.out, HasSubstr("put back " + secondId + " "));
        EXPECT_TRUE(readBytes(levelFile("500")) == second);
        const std::string undoId = keptId(undo.out, "500");

        const ProgramRun redo = run({"undo", "500"});
        ASSERT_EQ(redo.exitStatus, 0) << redo.err;
        EXPECT_THAT(redo.out, HasSubstr("put back " + undoId + " "));
        EXPECT_TRUE(readBytes(levelFile("500")) == third);
        const std::string redoId = keptId(redo.out, "500");

        const ProgramRun listed = run({"history", "500"});
        ASSERT_EQ(listed.exitStatus, 0) << listed.err;
        const std::vector<std::string> lines = linesOf(listed.out);
        ASSERT_EQ(lines.size(), 6u) << listed.out;
        EXPECT_TRUE(lines[1].starts_with(ahead + " ")) << listed.out;
        EXPECT_THAT(lines[1], HasSubstr("2099-12-31 23:59:59 UTC"));  // shown as it was kept
        EXPECT_TRUE(lines[5].starts_with(redoId + " ")) << listed.out;

        const ProgramRun pruned = run({"history", "--prune", "--keep", "1"});
        ASSERT_EQ(pruned.exitStatus, 0) << pruned.err;
        EXPECT_THAT(pruned.out, HasSubstr("removed " + ahead + "\n"));
        const auto files = kept();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].first, redoId);
        EXPECT_TRUE(files[0].second == second);
    }
}

// Something other than a folder under the history's name (a file, a link to nothing) keeps no
// copy: every command that would replace a level refuses, exit 1, and changes nothing, unless
// the user gives --no-history.
TEST_F(HistoryTest, AHistoryThatIsNotAFolderIsRefusedUnlessNoHistoryIsGiven) {
    struct Case {
        const char* name;
        void (*place)(const std::filesystem::path& history);
    };
    const Case cases[] = {
        {"a file", [](const std::filesystem::path& h) { writeBytes(h, Bytes{'x'}); }},
        {"a link to nothing",
         [](const std::filesystem::path& h) {
             std::error_code refused;  // Wine makes no symbolic links: the case is skipped
             std::filesystem::create_symlink("gone", h, refused);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(historyFolder());
        writeLevel("500", bankBytes(oldRecords()));
        c.place(historyFolder());
        std::error_code missing;
        if (std::filesystem::symlink_status(historyFolder(), missing).type() ==
            std::filesystem::file_type::not_found) {
            continue;  // the platform made no such thing
        }
        const std::string file = besideBank("in.csv", kNewCsv);
        const auto before = bankSnapshot();

        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"import", "500", file},
              std::vector<std::string>{"restore", "500"},
              std::vector<std::string>{"undo", "500"}}) {
            const ProgramRun refused = run(command);
            EXPECT_EQ(refused.exitStatus, 1) << command[0] << ": " << refused.out;
            EXPECT_THAT(refused.err, HasSubstr(".qbank-history is not a folder")) << command[0];
            EXPECT_EQ(bankSnapshot(), before) << command[0];
        }
        const ProgramRun listed = run({"history"});
        EXPECT_EQ(listed.exitStatus, 1);
        EXPECT_THAT(listed.err, HasSubstr(".qbank-history is not a folder"));

        const ProgramRun imported = run({"import", "500", file, "--no-history"});

        EXPECT_EQ(imported.exitStatus, 0) << imported.err;
        EXPECT_THAT(imported.out, HasSubstr("level 500 (dane500.dat): no history was kept: "
                                            "--no-history was given"));
        EXPECT_EQ(readBytes(levelFile("500")).size(), 2u * 280u);
    }
}

// A folder's read-only attribute stops no new file in it on Windows (an access list would,
// which these tests cannot give under Wine): the two tests of read-only folders are POSIX's.
#ifndef _WIN32
// A read-only history folder takes no copy: import, restore and undo refuse before they write,
// and what an undo would replace is not lost.
TEST_F(HistoryTest, AReadOnlyHistoryRefusesTheCommandsThatKeepCopies) {
    ASSERT_FALSE(processIgnoresFilePermissions())
        << "run as an unprivileged user: this process writes into read-only folders";
    writeLevel("500", bankBytes(oldRecords()));
    const std::string file = besideBank("in.csv", kNewCsv);
    importKeeping("500", kNewCsv);
    makeReadOnly(historyFolder());
    const auto before = bankSnapshot();

    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"undo", "500"}, std::vector<std::string>{"import", "500", file},
          std::vector<std::string>{"restore", "500"}}) {
        const ProgramRun refused = run(command);
        EXPECT_EQ(refused.exitStatus, 1) << command[0] << ": " << refused.out;
        EXPECT_THAT(refused.err, HasSubstr("level 500 (dane500.dat): the history cannot keep the "
                                           "file it"))
            << command[0];
        EXPECT_THAT(refused.err, HasSubstr("give --no-history")) << command[0];
        EXPECT_EQ(bankSnapshot(), before) << command[0];
    }
    const ProgramRun undone = run({"undo", "500", "--no-history"});
    EXPECT_EQ(undone.exitStatus, 0) << undone.err;
    EXPECT_THAT(undone.out, HasSubstr("no history was kept: --no-history was given"));
    EXPECT_TRUE(readBytes(levelFile("500")) == bankBytes(oldRecords()));
}

// Only a missing history folder that the bank's folder cannot take goes on without one, and
// says so.
TEST_F(HistoryTest, ABankFolderThatTakesNoHistoryFolderStillWorks) {
    ASSERT_FALSE(processIgnoresFilePermissions())
        << "run as an unprivileged user: this process writes into read-only folders";
    writeLevel("500", bankBytes(oldRecords()));
    const std::string file = besideBank("in.csv", kNewCsv);
    makeReadOnly(folder_.bank());

    const ProgramRun imported = run({"import", "500", file});

    EXPECT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_THAT(imported.out, HasSubstr("level 500 (dane500.dat): no history was kept: the bank's "
                                        "folder took no .qbank-history folder"));
    EXPECT_EQ(readBytes(levelFile("500")).size(), 2u * 280u);
    EXPECT_FALSE(std::filesystem::exists(historyFolder()));
}
#endif

// An export never writes over a kept file, nor into the history folder, by any name.
TEST_F(HistoryTest, ExportNeverWritesIntoTheHistory) {
    writeLevel("500", bankBytes(oldRecords()));
    const std::string id = importKeeping("500", kNewCsv);
    std::filesystem::create_hard_link(historyFolder() / (id + ".dat"),
                                      folder_.root() / "hard.json");
    std::vector<std::string> outputs{".qbank-history/" + id + ".dat", "./.qbank-history/new.json",
                                     "../hard.json"};
    std::error_code refused;  // Wine makes no symbolic links
    std::filesystem::create_symlink(historyFolder(), folder_.root() / "history-link", refused);
    if (!refused) outputs.push_back("../history-link/new.json");
    const auto before = bankSnapshot();

    for (const std::string& output : outputs) {
        const ProgramRun result = run({"export", "500", "-o", output, "--format", "json"});
        EXPECT_EQ(result.exitStatus, 2) << output << ": " << result.out;
        EXPECT_THAT(result.err, HasSubstr("a file of the bank's history")) << output;
        EXPECT_EQ(bankSnapshot(), before) << output;
    }
    EXPECT_TRUE(readBytes(folder_.root() / "hard.json") == bankBytes(oldRecords()));
}

// A copy that a kill cut short is no kept file: the list names it, and the next command that
// keeps a copy removes it where its bytes are all elsewhere and leaves it where they are not.
TEST_F(HistoryTest, CopiesCutShortAreNamedAndClearedUpWhenNothingIsLost) {
    const Bytes old = bankBytes(oldRecords());
    writeLevel("500", old);
    const std::string id = importKeeping("500", kNewCsv);
    // The name a seventh kept file of the same time would have, being written.
    const std::string stem = "000007" + id.substr(id.find('-'), id.find("-dane") - id.find('-')) +
                             "-dane500-import.dat.~qr";
    writeBytes(historyFolder() / (stem + "999001"), Bytes{});
    writeBytes(historyFolder() / (stem + "999002"), Bytes(old.begin(), old.begin() + 300));
    writeBytes(historyFolder() / (stem + "999003"), bankBytes({FixtureRecord(1, 77, 0)}));

    const ProgramRun listed = run({"history", "500"});

    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr(stem + "999001: a copy for the history that ended before "
                                             "it was whole; it holds nothing"));
    EXPECT_THAT(listed.out, HasSubstr(stem +
                                      "999002: a copy for the history that ended before "
                                      "it was whole; its records are all in the kept "
                                      "file " +
                                      id));
    EXPECT_THAT(listed.out, HasSubstr(stem + "999003: a copy for the history that ended before "
                                             "it was whole, holding records that may be "
                                             "nowhere else"));
    EXPECT_EQ(kept().size(), 4u);

    const ProgramRun undone = run({"undo", "500"});

    ASSERT_EQ(undone.exitStatus, 0) << undone.err;
    EXPECT_THAT(undone.out, HasSubstr(stem + "999001: removed"));
    EXPECT_THAT(undone.out, HasSubstr(stem + "999002: removed"));
    EXPECT_FALSE(std::filesystem::exists(historyFolder() / (stem + "999001")));
    EXPECT_FALSE(std::filesystem::exists(historyFolder() / (stem + "999002")));
    EXPECT_TRUE(readBytes(historyFolder() / (stem + "999003")) ==
                bankBytes({FixtureRecord(1, 77, 0)}));
    EXPECT_TRUE(readBytes(levelFile("500")) == old);
}

// The list marks what is no whole copy of its own, and ends quietly when its reader goes.
TEST_F(HistoryTest, TheListMarksDamagedEntriesAndEndsQuietlyAtAClosedPipe) {
    writeLevel("500", bankBytes(oldRecords()));
    writeLevel("100", bankBytes(oldRecords()));
    const std::string id = importKeeping("500", kNewCsv);
    // Kept files numbered after the import's, of the same time.
    const std::string time = id.substr(id.find('-'), id.find("-dane") - id.find('-'));
    writeBytes(historyFolder() / ("000008" + time + "-dane500-import.dat"), Bytes(100, 'a'));
    std::error_code refused;  // Wine makes no symbolic links
    std::filesystem::create_symlink(
        "../dane100.dat", historyFolder() / ("000009" + time + "-dane500-import.dat"), refused);
    const bool linked = !refused;

    const ProgramRun listed = run({"history"});
    ProgramStreams closed;
    closed.outputClosed = true;
    const ProgramRun cut = runQbankProgram({"history"}, folder_.bank(), closed);

    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr("damaged: a partial last record (100 bytes)\n"));
    if (linked) {
        EXPECT_THAT(listed.out, HasSubstr("not kept: a link to another file\n"));
    }
    EXPECT_EQ(cut.exitStatus, 0);
    EXPECT_EQ(cut.err, "");
    // The newest is refused: the link, or where there is none the damaged file.
    const ProgramRun undone = run({"undo", "500"});
    EXPECT_EQ(undone.exitStatus, 1);
    EXPECT_THAT(undone.err, HasSubstr(linked ? "a link to another file" : "damaged"));
}

// A level file that ends in a partial record cannot be kept whole, so import leaves it.
TEST_F(HistoryTest, ImportLeavesAFileThatTheHistoryCannotKeepWhole) {
    writeLevel("500", bankBytes(oldRecords(), "partial"));
    const auto before = bankSnapshot();

    const ProgramRun result = run({"import", "500", besideBank("in.csv", kNewCsv)});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(result.err, HasSubstr("level 500 (dane500.dat): ends in a partial record (7 bytes) "
                                      "that the history cannot keep whole; nothing replaced"));
    EXPECT_EQ(bankSnapshot(), before);
}

}  // namespace
}  // namespace qbank::test
