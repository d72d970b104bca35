// The commit of several level files and its journal: what a journal cut short, damaged, or
// naming a file outside the folder makes the recovery do, over real files. The crash points
// themselves are the crash explorer's (crash_explorer/commit_explorer_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

#include "bank/protocols/commit_journal.h"
#include "bank/base/in_out_error.h"
#include "bank/protocols/level_commit.h"
#include "bank/protocols/level_file_writer.h"
#include "bank/restore.h"
#include "test_support.h"

namespace bank::test {
namespace {

std::string text(const ByteVector& bytes) {
    return {bytes.begin(), bytes.end()};
}
ByteVector bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

CommitEntry entryFor(const std::string& level, const std::string& content, std::uint32_t id) {
    return commitEntry(level, preparedFileName(level, id, 0), content);
}

std::string hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (std::size_t i = 16; i-- > 0; value >>= 4) {
        text[i] = kDigits[value & 0xF];
    }
    return text;
}

// A line with the check the journal gives every line.
std::string checked(const std::string& line) {
    return line + " " + hex(contentHash(line)) + "\n";
}

const std::string kOld500 = text(bytesOf({distinctRecord(1, 0, 1), distinctRecord(1, 0, 2)}));
const std::string kNew500 = text(bytesOf({distinctRecord(1, 1, 2)}));  // restoring it changes nothing
const std::string kOld1000 = text(bytesOf({distinctRecord(1, 0, 3)}));
const std::string kNew1000 = text(bytesOf({distinctRecord(1, 0, 3), distinctRecord(1, 0, 1)}));

TEST(CommitJournal, ReadsBackWhatItWrote) {
    const std::vector<CommitEntry> entries{entryFor("dane500.dat", kNew500, 7),
                                           entryFor("dane1000.dat", kNew1000, 7)};
    const JournalReading reading =
        readJournal(journalEntries(entries) + journalCommitLine(entries));
    EXPECT_EQ(reading.state, JournalReading::State::Complete);
    EXPECT_EQ(reading.entries, entries);
}

// Every cut of a journal short of its end is a cut journal, with the whole lines read: the
// write that was cut never got as far as the commit line.
TEST(CommitJournal, EveryCutShortOfTheEndIsCutAndKeepsItsWholeLines) {
    const std::vector<CommitEntry> entries{entryFor("dane500.dat", kNew500, 7),
                                           entryFor("dane1000.dat", kNew1000, 7)};
    const std::string whole = journalEntries(entries) + journalCommitLine(entries);
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const JournalReading reading = readJournal(whole.substr(0, length));
        ASSERT_EQ(reading.state, JournalReading::State::Cut) << "cut at " << length;
        const std::size_t wholeLines =
            static_cast<std::size_t>(std::count(whole.begin(), whole.begin() + length, '\n'));
        EXPECT_EQ(reading.entries.size(), std::min<std::size_t>(wholeLines > 0 ? wholeLines - 1 : 0, 2))
            << "cut at " << length;
    }
}

// A changed byte anywhere in a whole line is damage, never a cut and never a commit.
TEST(CommitJournal, AChangedByteInAnyWholeLineIsDamage) {
    const std::vector<CommitEntry> entries{entryFor("dane500.dat", kNew500, 7)};
    const std::string whole = journalEntries(entries) + journalCommitLine(entries);
    for (std::size_t at = 0; at < whole.size(); ++at) {
        if (whole[at] == '\n') {
            continue;
        }
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        EXPECT_EQ(readJournal(damaged).state, JournalReading::State::Damaged) << "byte " << at;
    }
}

struct JournalCase {
    std::string label;
    std::string text;
};
void PrintTo(const JournalCase& value, std::ostream* out) {
    *out << value.label;
}

const std::string kHeaderLine = checked("qbank-commit 1");

std::string levelLine(const std::string& level, const std::string& prepared) {
    return checked("level " + level + " " + prepared + " 280 00000000000000ff");
}

class DamagedJournal : public ::testing::TestWithParam<JournalCase> {};

// Each line checks, so only the names and the order can be wrong: the recovery is never
// sent outside the folder, nor to a file of another name than a level's prepared file.
TEST_P(DamagedJournal, IsRefused) {
    EXPECT_EQ(readJournal(GetParam().text).state, JournalReading::State::Damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedJournal,
    ::testing::Values(
        JournalCase{"PreparedFileInAnotherFolder",
                    kHeaderLine + levelLine("dane500.dat", "../dane500.dat.~qc1")},
        JournalCase{"PreparedFileByAbsolutePath",
                    kHeaderLine + levelLine("dane500.dat", "/tmp/dane500.dat.~qc1")},
        JournalCase{"LevelFileInAnotherFolder",
                    kHeaderLine + levelLine("../dane500.dat", "../dane500.dat.~qc1")},
        JournalCase{"LevelFileOnAnotherDrive",
                    kHeaderLine + levelLine("C:dane500.dat", "C:dane500.dat.~qc1")},
        JournalCase{"PreparedFileThatIsTheLevelFile",
                    kHeaderLine + levelLine("dane500.dat", "dane500.dat")},
        JournalCase{"PreparedFileOfAnotherLevel",
                    kHeaderLine + levelLine("dane500.dat", "dane100.dat.~qc1")},
        JournalCase{"PreparedFileWithASeparatorInItsId",
                    kHeaderLine + levelLine("dane500.dat", "dane500.dat.~qc1/x")},
        JournalCase{"NotALevelFile", kHeaderLine + levelLine("notes.txt", "notes.txt.~qc1")},
        JournalCase{"OneLevelTwice", kHeaderLine + levelLine("dane500.dat", "dane500.dat.~qc1") +
                                         levelLine("dane500.dat", "dane500.dat.~qc2")},
        JournalCase{"AnotherVersion", checked("qbank-commit 3")},
        JournalCase{"ABlockHashMissing",
                    checked("qbank-commit 2") +
                        checked("level dane500.dat dane500.dat.~qc1 4097 00000000000000ff "
                                "00000000000000ff")},
        JournalCase{"BlockHashesInAJournalOfTheFirstVersion",
                    kHeaderLine + checked("level dane500.dat dane500.dat.~qc1 280 "
                                          "00000000000000ff 00000000000000ff")},
        JournalCase{"CommitLineCountingWrong",
                    kHeaderLine + levelLine("dane500.dat", "dane500.dat.~qc1") +
                        checked("commit 2 0000000000000000")},
        JournalCase{"TextAfterTheCommitLine",
                    journalEntries({entryFor("dane500.dat", kNew500, 1)}) +
                        journalCommitLine({entryFor("dane500.dat", kNew500, 1)}) + kHeaderLine}),
    [](const auto& row) { return row.param.label; });

class LevelCommitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeBytes(folder_.file("dane500.dat"), bytes(kOld500));
        writeBytes(folder_.file("dane1000.dat"), bytes(kOld1000));
    }
    std::string content(const std::string& name) const {
        return text(readBytes(folder_.file(name)));
    }
    // A commit that ended early, as the disk holds it: the journal (whole or cut at
    // `journalLength`), and each level's prepared file unless replaced already.
    void plantCommit(std::size_t journalLength, bool firstReplaced) {
        entries_ = {entryFor("dane500.dat", kNew500, 4242), entryFor("dane1000.dat", kNew1000, 4242)};
        const std::string journal = journalEntries(entries_) + journalCommitLine(entries_);
        writeBytes(folder_.file(std::string(kCommitJournalName)),
                   bytes(journal.substr(0, std::min(journalLength, journal.size()))));
        if (firstReplaced) {
            writeBytes(folder_.file("dane500.dat"), bytes(kNew500));
        } else {
            writeBytes(folder_.file(entries_[0].preparedFile), bytes(kNew500));
        }
        writeBytes(folder_.file(entries_[1].preparedFile), bytes(kNew1000));
    }

    TempBankFolder folder_;
    std::vector<CommitEntry> entries_;
};

TEST_F(LevelCommitTest, CommitsEveryLevelAndLeavesNothingOfItsOwn) {
    commitLevelFiles(folder_.path(), {{"dane500.dat", kNew500}, {"dane1000.dat", kNew1000}});
    EXPECT_EQ(content("dane500.dat"), kNew500);
    EXPECT_EQ(content("dane1000.dat"), kNew1000);
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane1000.dat", "dane500.dat"}));
}

TEST_F(LevelCommitTest, ACompleteJournalIsCarriedForwardFromWhereItStopped) {
    plantCommit(SIZE_MAX, true);
    const CommitRecovery recovery = finishInterruptedCommit(folder_.path());
    EXPECT_EQ(recovery.outcome, CommitRecovery::Outcome::RolledForward);
    EXPECT_EQ(recovery.replaced, std::vector<std::string>{"dane1000.dat"});
    EXPECT_EQ(content("dane500.dat"), kNew500);
    EXPECT_EQ(content("dane1000.dat"), kNew1000);
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane1000.dat", "dane500.dat"}));
}

// qrestore's restore runs the recovery before it reads the level: it restores the level's
// new content, and the other level is carried forward too.
TEST_F(LevelCommitTest, ARestoreFinishesTheCommitBeforeItReads) {
    plantCommit(SIZE_MAX, false);
    RestoreLevel("500", folder_.path());
    EXPECT_EQ(content("dane500.dat"), kNew500);  // every record of it is available already
    EXPECT_EQ(content("dane1000.dat"), kNew1000);
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane1000.dat", "dane500.dat"}));
}

// Every other rewrite of a level finishes the commit first too: without that, an import would
// write over a level that the journal then carries forward, and a commit would meet the
// journal and be refused.
struct RewriteCase {
    std::string label;
    std::function<void(const std::string& folder, const std::vector<QuestionRecord>& records)>
        rewrite;
};

void PrintTo(const RewriteCase& row, std::ostream* out) {
    *out << row.label;
}

class RewriteAfterACommit : public LevelCommitTest,
                            public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(RewriteAfterACommit, FinishesTheCommitBeforeItWrites) {
    plantCommit(SIZE_MAX, false);
    const std::vector<QuestionRecord> records{distinctRecord(1, 0, 9)};
    GetParam().rewrite(folder_.path(), records);
    EXPECT_EQ(content("dane500.dat"), text(bytesOf(records)));
    EXPECT_EQ(content("dane1000.dat"), kNew1000);
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane1000.dat", "dane500.dat"}));
}

INSTANTIATE_TEST_SUITE_P(
    Rewrites, RewriteAfterACommit,
    ::testing::Values(
        RewriteCase{"ImportOfOneLevel",
                    [](const std::string& folder, const std::vector<QuestionRecord>& records) {
                        writeLevelRecords("dane500.dat", records, folder);
                    }},
        RewriteCase{"CommitOfOneLevel",
                    [](const std::string& folder, const std::vector<QuestionRecord>& records) {
                        commitLevelFiles(folder, {{"dane500.dat", text(bytesOf(records))}});
                    }}),
    [](const auto& row) { return row.param.label; });

TEST_F(LevelCommitTest, ACutJournalIsUndoneAndOnlyItsOwnFilesGo) {
    plantCommit(journalEntries({}).size() + 40, false);  // the header and part of a line
    writeBytes(folder_.file("notes.txt"), bytes("notes"));
    const CommitRecovery recovery = finishInterruptedCommit(folder_.path());
    EXPECT_EQ(recovery.outcome, CommitRecovery::Outcome::RolledBack);
    EXPECT_EQ(content("dane500.dat"), kOld500);
    EXPECT_EQ(content("dane1000.dat"), kOld1000);
    // The prepared files its whole lines do not name are not proven its own: they stay.
    EXPECT_EQ(folder_.entries(),
              (std::set<std::string>{"dane1000.dat", "dane500.dat", "notes.txt",
                                     entries_[0].preparedFile, entries_[1].preparedFile}));
}

TEST_F(LevelCommitTest, ACutJournalRemovesTheFilesItNamesThatHoldWhatItSays) {
    const std::string whole = [&] {
        entries_ = {entryFor("dane500.dat", kNew500, 4242), entryFor("dane1000.dat", kNew1000, 4242)};
        return journalEntries(entries_);
    }();
    plantCommit(whole.size(), false);  // every line, no commit line
    writeBytes(folder_.file(entries_[1].preparedFile), {});  // its data never reached the disk
    const CommitRecovery recovery = finishInterruptedCommit(folder_.path());
    EXPECT_EQ(recovery.outcome, CommitRecovery::Outcome::RolledBack);
    EXPECT_EQ(content("dane500.dat"), kOld500);
    EXPECT_EQ(content("dane1000.dat"), kOld1000);
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane1000.dat", "dane500.dat"}));
}

TEST_F(LevelCommitTest, APreparedFileHoldingSomethingElseIsKeptWithTheJournal) {
    plantCommit(journalEntries({entryFor("dane500.dat", kNew500, 4242),
                                entryFor("dane1000.dat", kNew1000, 4242)})
                    .size(),
                false);
    writeBytes(folder_.file(entries_[0].preparedFile), bytes("someone's own notes"));
    const CommitRecovery recovery = finishInterruptedCommit(folder_.path());
    EXPECT_EQ(recovery.outcome, CommitRecovery::Outcome::Kept);
    ASSERT_EQ(recovery.kept.size(), 1U);
    EXPECT_NE(recovery.kept[0].find(entries_[0].preparedFile), std::string::npos);
    EXPECT_EQ(content(entries_[0].preparedFile), "someone's own notes");
    EXPECT_TRUE(folder_.entries().contains(std::string(kCommitJournalName)));
    EXPECT_EQ(content("dane500.dat"), kOld500);
}

// Between the recovery's reading of a journal and its removal, another process may finish the
// same commit and start one of its own under the journal's name: that journal is not the
// recovery's to remove.
TEST_F(LevelCommitTest, AJournalThatTookTheNameMeanwhileIsNotRemoved) {
    plantCommit(SIZE_MAX, true);
    const std::string journalPath = folder_.file(std::string(kCommitJournalName));
    const std::string theirs = journalEntries({entryFor("dane2000.dat", kNew500, 77)});
    ScopedFileCalls override;
    int opens = 0;
    override.calls().openReadOnly = [&](const std::string& name, FileHandle& handle) {
        if (name == journalPath && ++opens == 2) {  // the look just before the removal
            override.original().remove(name);
            writeBytes(name, bytes(theirs));
        }
        return override.original().openReadOnly(name, handle);
    };
    finishInterruptedCommit(folder_.path());
    ASSERT_EQ(opens, 2);
    EXPECT_EQ(content(std::string(kCommitJournalName)), theirs);
    EXPECT_EQ(content("dane1000.dat"), kNew1000);
}

// A damaged journal, or one that names a file outside the folder, touches nothing: every
// file stays, and the recovery says what it kept.
TEST_F(LevelCommitTest, ADamagedJournalOrOneNamingAFileOutsideIsKeptAndNothingTouched) {
    const std::string outsideName = "dane500.dat.~qc1";
    const std::filesystem::path outside = folder_.fsPath().parent_path() / outsideName;
    writeBytes(outside, bytes(kNew500));
    for (const std::string& journal :
         {kHeaderLine + levelLine("dane500.dat", "../" + outsideName) +
              checked("commit 1 0000000000000000"),
          std::string("qbank-commit 1 00000000000000ff\n")}) {
        writeBytes(folder_.file(std::string(kCommitJournalName)), bytes(journal));
        const CommitRecovery recovery = finishInterruptedCommit(folder_.path());
        EXPECT_EQ(recovery.outcome, CommitRecovery::Outcome::Kept);
        EXPECT_EQ(content(std::string(kCommitJournalName)), journal);
        EXPECT_EQ(content("dane500.dat"), kOld500);
        EXPECT_EQ(text(readBytes(outside)), kNew500);
        // A commit does not start over a kept journal.
        EXPECT_THROW(commitLevelFiles(folder_.path(), {{"dane500.dat", kNew500}}), EInOutError);
        EXPECT_EQ(content("dane500.dat"), kOld500);
    }
    std::filesystem::remove(outside);
}

// A level whose new content is more than a block: a kill while its prepared file was written
// leaves the first block, the whole, or (a power cut) zeros in place of either.
const std::string kOld2000 = text(bytesOf({distinctRecord(1, 0, 9)}));
const std::string kNew2000 = text(bytesOf(statusOneRecords(20)));  // 5600 bytes: two blocks

struct CutCase {
    std::string label;
    std::string prepared;  // what the prepared file of dane2000.dat holds
};
void PrintTo(const CutCase& value, std::ostream* out) {
    *out << value.label;
}

std::string withByteChanged(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

class CutCommit : public LevelCommitTest, public ::testing::WithParamInterface<CutCase> {
  protected:
    // A commit that ended while it wrote its prepared files: its journal as `journal` holds
    // it, dane500.dat's prepared file written whole, dane2000.dat's holding `prepared`.
    void plantCutCommit(const std::string& journal, const std::string& prepared) {
        writeBytes(folder_.file("dane2000.dat"), bytes(kOld2000));
        writeBytes(folder_.file(std::string(kCommitJournalName)), bytes(journal));
        writeBytes(folder_.file(preparedFileName("dane500.dat", 4242, 0)), bytes(kNew500));
        writeBytes(folder_.file(kPrepared2000), bytes(prepared));
    }
    void expectLevelsAsBefore() const {
        EXPECT_EQ(content("dane500.dat"), kOld500);
        EXPECT_EQ(content("dane1000.dat"), kOld1000);
        EXPECT_EQ(content("dane2000.dat"), kOld2000);
    }

    const std::string kPrepared2000 = preparedFileName("dane2000.dat", 4242, 0);
    const std::vector<CommitEntry> kEntries{entryFor("dane500.dat", kNew500, 4242),
                                            entryFor("dane2000.dat", kNew2000, 4242)};
};

class CutPreparedFileOfItsContent : public CutCommit {};

// The commit never began to replace, and each prepared file holds nothing the journal does
// not give it: all of them go with the journal, and the next commit starts.
TEST_P(CutPreparedFileOfItsContent, IsRemovedWithTheJournal) {
    plantCutCommit(journalEntries(kEntries), GetParam().prepared);
    const CommitRecovery recovery = finishInterruptedCommit(folder_.path());
    EXPECT_EQ(recovery.outcome, CommitRecovery::Outcome::RolledBack)
        << (recovery.kept.empty() ? "" : recovery.kept[0]);
    expectLevelsAsBefore();
    EXPECT_EQ(folder_.entries(),
              (std::set<std::string>{"dane1000.dat", "dane2000.dat", "dane500.dat"}));
    commitLevelFiles(folder_.path(), {{"dane2000.dat", kNew2000}});
    EXPECT_EQ(content("dane2000.dat"), kNew2000);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutPreparedFileOfItsContent,
    ::testing::Values(CutCase{"FirstBlock", kNew2000.substr(0, kJournalBlockSize)},
                      CutCase{"FirstBlockThenZeros",
                              kNew2000.substr(0, kJournalBlockSize) +
                                  std::string(kNew2000.size() - kJournalBlockSize, '\0')},
                      CutCase{"ZerosThenTheSecondBlock",
                              std::string(kJournalBlockSize, '\0') +
                                  kNew2000.substr(kJournalBlockSize)},
                      CutCase{"ZerosOfTheWholeSize", std::string(kNew2000.size(), '\0')},
                      CutCase{"Empty", ""}, CutCase{"Whole", kNew2000}),
    [](const auto& row) { return row.param.label; });

class CutPreparedFileOfSomethingElse : public CutCommit {};

// A prepared file that is not provably a part of its content may hold something that is
// nowhere else: it stays, named, with the journal.
TEST_P(CutPreparedFileOfSomethingElse, IsKeptAndNamed) {
    plantCutCommit(journalEntries(kEntries), GetParam().prepared);
    const CommitRecovery recovery = finishInterruptedCommit(folder_.path());
    EXPECT_EQ(recovery.outcome, CommitRecovery::Outcome::Kept);
    ASSERT_EQ(recovery.kept.size(), 1U);
    EXPECT_NE(recovery.kept[0].find(kPrepared2000), std::string::npos) << recovery.kept[0];
    EXPECT_EQ(content(kPrepared2000), GetParam().prepared);
    EXPECT_TRUE(folder_.entries().contains(std::string(kCommitJournalName)));
    expectLevelsAsBefore();
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutPreparedFileOfSomethingElse,
    ::testing::Values(
        CutCase{"CutInsideABlock", kNew2000.substr(0, 100)},  // its bytes cannot be proven
        CutCase{"FirstBlockWithAByteChanged",
                withByteChanged(kNew2000.substr(0, kJournalBlockSize), 300)},
        CutCase{"WholeWithAByteChangedInItsLastBlock", withByteChanged(kNew2000, 5000)},
        CutCase{"LongerThanTheContent", kNew2000 + "x"},
        CutCase{"AnotherLevelsContent", kOld500}),
    [](const auto& row) { return row.param.label; });

// The journal of the version before block hashes: the lines of `entries` in it, each with the
// size and hash of its whole content only.
std::string journalOfTheFirstVersion(const std::vector<CommitEntry>& entries, bool committed) {
    std::string text = checked("qbank-commit 1");
    for (const CommitEntry& entry : entries) {
        text += checked("level " + entry.levelFile + " " + entry.preparedFile + " " +
                        std::to_string(entry.size) + " " + hex(entry.hash));
    }
    return committed ? text + checked("commit " + std::to_string(entries.size()) + " " +
                                      hex(contentHash(text)))
                     : text;
}

class CutCommitOfTheFirstVersion : public CutCommit {};

// Such a journal can be on a user's disk. It proves a whole prepared file, or one that holds
// nothing, as before; a part of one it cannot prove, so that stays with the journal.
TEST_F(CutCommitOfTheFirstVersion, RemovesWhatItCanProveAndKeepsAPart) {
    for (const auto& [prepared, removed] :
         std::vector<std::pair<std::string, bool>>{{kNew2000, true},
                                                   {"", true},
                                                   {std::string(kNew2000.size(), '\0'), true},
                                                   {kNew2000.substr(0, kJournalBlockSize), false}}) {
        SCOPED_TRACE(prepared.size());
        plantCutCommit(journalOfTheFirstVersion(kEntries, false), prepared);
        const CommitRecovery recovery = finishInterruptedCommit(folder_.path());
        expectLevelsAsBefore();
        if (removed) {
            EXPECT_EQ(recovery.outcome, CommitRecovery::Outcome::RolledBack);
            EXPECT_EQ(folder_.entries(),
                      (std::set<std::string>{"dane1000.dat", "dane2000.dat", "dane500.dat"}));
            continue;
        }
        EXPECT_EQ(recovery.outcome, CommitRecovery::Outcome::Kept);
        ASSERT_EQ(recovery.kept.size(), 1U);
        EXPECT_NE(recovery.kept[0].find(kPrepared2000 + ": named by an unfinished commit "
                                                        "journal"),
                  std::string::npos)
            << recovery.kept[0];
        EXPECT_NE(recovery.kept[0].find("earlier version"), std::string::npos) << recovery.kept[0];
        EXPECT_EQ(content(kPrepared2000), prepared);
        EXPECT_TRUE(folder_.entries().contains(std::string(kCommitJournalName)));
    }
}

TEST_F(CutCommitOfTheFirstVersion, ACompleteOneIsCarriedForward) {
    plantCutCommit(journalOfTheFirstVersion(kEntries, true), kNew2000);
    const CommitRecovery recovery = finishInterruptedCommit(folder_.path());
    EXPECT_EQ(recovery.outcome, CommitRecovery::Outcome::RolledForward);
    EXPECT_EQ(content("dane500.dat"), kNew500);
    EXPECT_EQ(content("dane2000.dat"), kNew2000);
    EXPECT_EQ(folder_.entries(),
              (std::set<std::string>{"dane1000.dat", "dane2000.dat", "dane500.dat"}));
}

struct LockCase {
    std::string label;
    // What the lock's state is at the level files and at the commit's own journal.
    int atLevels;
    int atJournal;
};
void PrintTo(const LockCase& value, std::ostream* out) {
    *out << value.label;
}

class CommitWithoutLocks : public LevelCommitTest,
                           public ::testing::WithParamInterface<LockCase> {};

// Where the folder's file system takes no lock, a journal that a commit left could never be
// told from a live commit's: the commit refuses, and nothing is left of it.
TEST_P(CommitWithoutLocks, RefusesAndChangesNothing) {
    ScopedFileCalls override;
    const std::string journalPath = folder_.file(std::string(kCommitJournalName));
    override.calls().writerLockState = [&](const std::string& name, bool& held) {
        held = false;
        return name == journalPath ? GetParam().atJournal : GetParam().atLevels;
    };
    try {
        commitLevelFiles(folder_.path(), {{"dane500.dat", kNew500}, {"dane1000.dat", kNew1000}});
        ADD_FAILURE() << "the commit went ahead";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), io_code::kLocksUnsupported);
        EXPECT_NE(std::string(error.what()).find("does not support locks"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("nothing was changed"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(content("dane500.dat"), kOld500);
    EXPECT_EQ(content("dane1000.dat"), kOld1000);
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane1000.dat", "dane500.dat"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommitWithoutLocks,
    ::testing::Values(
        LockCase{"UnaskableAtTheLevels", io_code::kLocksUnsupported, io_code::kLocksUnsupported},
        // Asked, but the journal's own lock was never taken.
        LockCase{"NotTakenOnTheJournal", 0, 0}),
    [](const auto& row) { return row.param.label; });

// A journal whose lock cannot be asked about is no sign of a live commit, nor of an ended
// one: it is kept with its files, and the warning says what to do.
TEST_F(LevelCommitTest, AJournalWhoseLockCannotBeAskedAboutIsReportedNotRemoved) {
    plantCommit(SIZE_MAX, true);
    ScopedFileCalls override;
    override.calls().heldByWriter = [](const std::string&, bool& held) {
        held = true;  // as the layer takes a lock it cannot ask about
        return 0;
    };
    override.calls().writerLockState = [](const std::string&, bool& held) {
        held = true;
        return io_code::kLocksUnsupported;
    };
    int pauses = 0;
    override.calls().pause = [&](unsigned) { ++pauses; };
    const CommitRecovery recovery = finishInterruptedCommit(folder_.path());
    EXPECT_EQ(recovery.outcome, CommitRecovery::Outcome::Kept);
    EXPECT_EQ(pauses, 0);  // waiting would tell nothing
    ASSERT_EQ(recovery.kept.size(), 1U);
    EXPECT_NE(recovery.kept[0].find("does not support locks"), std::string::npos)
        << recovery.kept[0];
    EXPECT_NE(recovery.kept[0].find("finishes or undoes the commit"), std::string::npos)
        << recovery.kept[0];
    EXPECT_EQ(folder_.entries(),
              (std::set<std::string>{"dane1000.dat", "dane500.dat", std::string(kCommitJournalName),
                                     entries_[1].preparedFile}));
    EXPECT_EQ(content("dane1000.dat"), kOld1000);
}

}  // namespace
}  // namespace bank::test
