// Temporary files and backups left by a rewrite that ended early: recognised by every name
// the rewrite and the replace can give them, listed by inspection, and cleared up by the next
// rewrite of their level by one rule: a backup is never deleted (the newest complete one goes
// back, without overwriting, only where the level's name is free), and a temporary file goes
// only when no writer holds it and the level file is there.
#include "bank/protocols/bank_recovery.h"
#include "bank/protocols/leftover_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "bank/bank_file_inspection.h"
#include "bank/files/file_calls.h"
#include "bank/base/in_out_error.h"
#include "bank/protocols/level_file_reader.h"
#include "bank/protocols/level_file_writer.h"
#include "bank/protocols/level_waits.h"
#include "bank/restore.h"
#include "bank/restore_plan.h"
#include "bank/files/temporary_file.h"
#include "test_support.h"

namespace bank {
namespace {

struct LeftoverNameCase {
    std::string entry;
    bool recognised;
    bool backup = false;
};

TEST(LeftoverOf, ReadsEveryNameTheRewriteAndTheReplaceMakeOfThatVeryFile) {
    const LeftoverNameCase table[] = {
        {"dane500.dat.~qr1234", true},
        {"dane500.dat.~qr1234-2", true},
        {"dane500.dat.~qr4294967295", true},
        {"dane500.dat.~qr", false},
        {"dane500.dat.~qrx", false},
        {"dane500.dat.~qr12-", false},
        {"dane500.dat.~qr12-x", false},
        {"dane500.dat.~qr12b", true, true},  // a replace's backup of the old content
        {"dane500.dat.~qr12-3b", true, true},
        {"dane500.dat.~qr12b1", true, true},  // the replace's further backup names
        {"dane500.dat.~qr12b15", true, true},
        {"dane500.dat.~qr12-3b7", true, true},
        {"dane500.dat.~qr12bb", true, true},  // a backup of a backup
        {"dane500.dat.~qr12b1b", true, true},
        {"dane500.dat.~qr12bx", false},
        {"dane500.dat.~qr-12", false},
        {"dane5000.dat.~qr12", false},  // another level's
        {"dane500.dat", false},
        {"xdane500.dat.~qr12", false},
        {shortTemporaryPrefix("dane500.dat") + "12-1", true},  // the short form
        {shortTemporaryPrefix("dane500.dat") + "12b3", true, true},
        {shortTemporaryPrefix("dane5000.dat") + "12", false},
    };
    for (const LeftoverNameCase& row : table) {
        const std::optional<LeftoverFile> leftover = leftoverOf(row.entry, "dane500.dat");
        EXPECT_EQ(leftover.has_value(), row.recognised) << row.entry;
        if (leftover && row.recognised) {
            EXPECT_EQ(leftover->name, row.entry);
            EXPECT_EQ(leftover->backup, row.backup) << row.entry;
        }
    }
}

class LeftoverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        records_ = test::statusOneRecords(3);
        test::writeBytes(folder_.file("dane500.dat"), test::bytesOf(records_));
        // The writer of any name with "~qr222" in it still lives.
        override_.calls().heldByWriter = [](const std::string& name, bool& held) {
            held = name.find("~qr222") != std::string::npos;
            return 0;
        };
    }
    void plant(const std::string& name) { test::writeBytes(folder_.file(name), {1, 2, 3}); }
    void plantRecords(const std::string& name, std::size_t count, std::uint8_t seed) {
        test::writeBytes(folder_.file(name), test::bytesOf(recordsFrom(count, seed)));
    }
    static std::vector<QuestionRecord> recordsFrom(std::size_t count, std::uint8_t seed) {
        std::vector<QuestionRecord> records;
        for (std::size_t i = 0; i < count; ++i) {
            records.push_back(test::distinctRecord(1, 0, static_cast<std::uint8_t>(seed + i)));
        }
        return records;
    }
    void removeLevelFile() { std::filesystem::remove(folder_.file("dane500.dat")); }
    // What the dry run of a restore of the level says (0 when it would succeed).
    int planLevelRestoreCode() {
        return test::codeOf([this] {
            RestorePlan plan;
            planLevelRestore(folder_.file("dane500.dat"), plan);
        });
    }

    test::TempBankFolder folder_;
    ScopedFileCalls override_;
    std::vector<QuestionRecord> records_;
};

TEST_F(LeftoverTest, ARestoreRemovesOnlyTemporaryFilesNoWriterHoldsAndNeverABackup) {
    for (const std::string name :
         {"dane500.dat.~qr111", "dane500.dat.~qr111-1", "dane500.dat.~qr222", "dane200.dat.~qr111",
          "dane500.dat.~qr111b", "dane500.dat.~qr222b", "dane500.dat.~qr111b1"}) {
        plant(name);
    }
    const LevelRestore done = restoreLevelFile(folder_.file("dane500.dat"));

    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
    EXPECT_EQ(folder_.entries(),
              (std::set<std::string>{"dane500.dat", "dane500.dat.~qr222", "dane200.dat.~qr111",
                                     "dane500.dat.~qr111b", "dane500.dat.~qr222b",
                                     "dane500.dat.~qr111b1"}));
    std::size_t removed = 0;
    for (const CleanUpStep& step : done.cleanUp) {
        removed += step.action == CleanUpAction::Remove ? 1 : 0;
        EXPECT_NE(step.action, CleanUpAction::PutBack) << step.file.name;
    }
    EXPECT_EQ(removed, 2u);
}

// What was lost before: the backup (the only copy of the old questions) went whenever the
// level's name opened with anything but "not found".
struct BesideCase {
    const char* name;
    int restoreCode;
};
void PrintTo(const BesideCase& value, std::ostream* out) {
    *out << value.name;
}

class BackupBeside : public LeftoverTest, public ::testing::WithParamInterface<BesideCase> {};

TEST_P(BackupBeside, AnyLevelFileKeepsTheBackupWhateverTheRestoreDoes) {
    removeLevelFile();
    const std::string kind = GetParam().name;
    if (kind == "emptyFile") {
        test::writeBytes(folder_.file("dane500.dat"), {});
    } else if (kind == "cutFile") {
        test::writeBytes(folder_.file("dane500.dat"), {1, 2, 3});
    } else {
        std::filesystem::create_directory(folder_.file("dane500.dat"));
    }
    const test::ByteVector backup = test::bytesOf(records_);
    test::writeBytes(folder_.file("dane500.dat.~qr111b"), backup);

    EXPECT_EQ(test::restoreCode("500", folder_.path()), GetParam().restoreCode);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat.~qr111b")), backup);
    const BankFileReport report = inspectBankFile(folder_.file("dane500.dat"));
    ASSERT_EQ(report.leftovers.size(), 1u);
    EXPECT_TRUE(report.leftovers[0].backup);
    EXPECT_TRUE(report.damaged());
}

INSTANTIATE_TEST_SUITE_P(Kinds, BackupBeside,
                         ::testing::Values(BesideCase{"emptyFile", 0},
                                           BesideCase{"cutFile", io_code::kReadBeyondEnd},
                                           BesideCase{"folder", io_code::kAccessDenied}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Ended between the replace's two moves: the old questions are only in the backup.
TEST_F(LeftoverTest, WithoutTheLevelFileTheBackupGoesBackAndIsRestored) {
    removeLevelFile();
    test::writeBytes(folder_.file("dane500.dat.~qr111b"), test::bytesOf(records_));
    plant("dane500.dat.~qr111");
    const LevelRestore done = restoreLevelFile(folder_.file("dane500.dat"));

    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
    ASSERT_EQ(done.cleanUp.size(), 2u);
    EXPECT_EQ(done.cleanUp[0].action, CleanUpAction::PutBack);
    EXPECT_EQ(done.cleanUp[1].action, CleanUpAction::Remove);
}

// The names the replace itself makes go back as well.
TEST_F(LeftoverTest, ALoneFurtherBackupNameIsListedAndGoesBack) {
    removeLevelFile();
    test::writeBytes(folder_.file("dane500.dat.~qr111b1"), test::bytesOf(records_));
    const BankFileReport report = inspectBankFile(folder_.file("dane500.dat"));
    ASSERT_EQ(report.leftovers.size(), 1u);
    EXPECT_TRUE(report.damaged());

    EXPECT_EQ(test::restoreCode("500", folder_.path()), 0);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
}

// Not the first by name but the newest goes back; the other stays, also through a second
// restore, and an incomplete backup never goes back.
TEST_F(LeftoverTest, WithoutTheLevelFileTheNewestCompleteBackupGoesBackAndTheOthersStay) {
    removeLevelFile();
    const std::vector<QuestionRecord> older = recordsFrom(2, 40);
    const std::vector<QuestionRecord> newer = recordsFrom(4, 80);
    test::writeBytes(folder_.file("dane500.dat.~qr111b"), test::bytesOf(older));
    test::writeBytes(folder_.file("dane500.dat.~qr999b"), test::bytesOf(newer));
    plant("dane500.dat.~qr555b");  // newest of all, but a cut record: not complete
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(folder_.file("dane500.dat.~qr111b"),
                                     now - std::chrono::hours(2));
    std::filesystem::last_write_time(folder_.file("dane500.dat.~qr999b"),
                                     now - std::chrono::hours(1));
    std::filesystem::last_write_time(folder_.file("dane500.dat.~qr555b"), now);

    EXPECT_EQ(test::restoreCode("500", folder_.path()), 0);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(newer));
    EXPECT_EQ(test::restoreCode("500", folder_.path()), 0);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat.~qr111b")), test::bytesOf(older));
    EXPECT_EQ(folder_.entries(),
              (std::set<std::string>{"dane500.dat", "dane500.dat.~qr111b", "dane500.dat.~qr555b"}));
}

// A file that appears under the level's name between the check and the move is never
// overwritten: the put-back fails, both files stay, and the restore works on the new file.
TEST_F(LeftoverTest, ThePutBackNeverOverwritesAFileThatAppearedMeanwhile) {
    removeLevelFile();
    const test::ByteVector backup = test::bytesOf(records_);
    test::writeBytes(folder_.file("dane500.dat.~qr111b"), backup);
    const std::vector<QuestionRecord> appeared = recordsFrom(1, 60);
    bool appearedYet = false;
    const auto appear = [&] {
        if (!appearedYet) {
            appearedYet = true;
            test::writeBytes(folder_.file("dane500.dat"), test::bytesOf(appeared));
        }
    };
    override_.calls().moveNoReplace = [&](const std::string& from, const std::string& to) {
        appear();
        return override_.original().moveNoReplace(from, to);
    };
    override_.calls().replace = [&](FileHandle h, const std::string& from, const std::string& to) {
        appear();
        return override_.original().replace(h, from, to);
    };
    EXPECT_EQ(test::restoreCode("500", folder_.path()), 0);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(appeared));
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat.~qr111b")), backup);
}

// A temporary file beside a missing level file may be the only copy of new questions.
TEST_F(LeftoverTest, WithoutTheLevelFileATemporaryFileStays) {
    removeLevelFile();
    plant("dane500.dat.~qr111");
    EXPECT_EQ(test::restoreCode("500", folder_.path()), io_code::kFileNotFound);
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat.~qr111"});
}

TEST_F(LeftoverTest, WritingGivenRecordsClearsUpToo) {
    plant("dane500.dat.~qr111");
    writeLevelRecords("dane500.dat", records_, folder_.path());
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
}

TEST_F(LeftoverTest, AFailingRemovalDoesNotStopTheRestoreAndIsReportedAsLeft) {
    plant("dane500.dat.~qr111");
    int removals = 0;
    override_.calls().remove = [&](const std::string& name) {
        ++removals;
        EXPECT_EQ(name, folder_.file("dane500.dat.~qr111"));
        return io_code::kAccessDenied;
    };
    const LevelRestore done = restoreLevelFile(folder_.file("dane500.dat"));
    EXPECT_EQ(removals, 1);
    ASSERT_EQ(done.cleanUp.size(), 1u);
    EXPECT_EQ(done.cleanUp[0].action, CleanUpAction::Leave);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
}

// Another process's file that takes a temporary file's name between the clean-up's look at
// it and its removal (a new writer whose process got the ended one's id) is not removed.
TEST_F(LeftoverTest, AFileThatTookATemporaryNameAfterTheCleanUpsLookStays) {
    plant("dane500.dat.~qr111");
    const std::string temporary = folder_.file("dane500.dat.~qr111");
    const test::ByteVector theirs{'t', 'h', 'e', 'i', 'r', 's', '!'};
    std::map<FileHandle, std::string> opened;
    bool judged = false;
    bool swapped = false;
    override_.calls().openReadOnly = [&](const std::string& name, FileHandle& handle) {
        if (name == temporary && judged && !swapped) {
            std::filesystem::remove(temporary);
            test::writeBytes(temporary, theirs);
            swapped = true;
        }
        const int code = override_.original().openReadOnly(name, handle);
        opened[handle] = name;
        return code;
    };
    // The clean-up has judged the file once it has read its last write time.
    override_.calls().modified = [&](FileHandle handle, std::uint64_t& time) {
        judged = judged || opened[handle] == temporary;
        return override_.original().modified(handle, time);
    };
    const LevelRestore done = restoreLevelFile(folder_.file("dane500.dat"));
    ASSERT_TRUE(swapped);
    ASSERT_EQ(done.cleanUp.size(), 1u);
    EXPECT_EQ(done.cleanUp[0].action, CleanUpAction::Leave);
    EXPECT_EQ(test::readBytes(temporary), theirs);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
}

// The dry run says what the clean-up would do, then reads what the restore would read: a
// backup that would go back, not "File not found".
TEST_F(LeftoverTest, TheDryRunPlansTheCleanUpAndReadsWhatItWouldLeave) {
    removeLevelFile();
    test::writeBytes(folder_.file("dane500.dat.~qr111b"), test::bytesOf(records_));
    plant("dane500.dat.~qr111");
    plant("dane500.dat.~qr222");
    RestorePlan plan;
    planLevelRestore(folder_.file("dane500.dat"), plan);
    EXPECT_EQ(plan.kept, records_.size());
    ASSERT_EQ(plan.cleanUp.size(), 3u);
    EXPECT_EQ(plan.cleanUp[0].action, CleanUpAction::PutBack);
    EXPECT_EQ(plan.cleanUp[0].file.name, "dane500.dat.~qr111b");
    EXPECT_EQ(plan.cleanUp[1].action, CleanUpAction::Remove);
    EXPECT_EQ(plan.cleanUp[2].action, CleanUpAction::Leave);  // its writer lives
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane500.dat.~qr111b", "dane500.dat.~qr111",
                                                        "dane500.dat.~qr222"}));
}

// A level file missing beside a backup may be between the two moves of another process's
// replace: readers look again after a pause instead of calling it missing at once. Without a
// backup there is nothing to wait for, and a backup that stays does not make them wait long.
TEST_F(LeftoverTest, AMissingLevelBesideABackupIsLookedForAgainAfterAPause) {
    removeLevelFile();
    plantRecords("dane500.dat.~qr222b", 2, 40);
    int pauses = 0;
    // The other process's replace makes its second move and deletes its backup.
    override_.calls().pause = [&](unsigned) {
        if (++pauses == 1) {
            test::writeBytes(folder_.file("dane500.dat"), test::bytesOf(records_));
            std::filesystem::remove(folder_.file("dane500.dat.~qr222b"));
        }
    };
    const LevelRestore done = restoreLevelFile(folder_.file("dane500.dat"));
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(done.cleanUp.empty());
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
}

// Only a writer's hold on a backup (a replace between its two moves) is worth a wait; backups
// that a crash left (cut or not) are no reason to wait at all.
TEST_F(LeftoverTest, AMissingLevelIsMissingAtOnceUnlessAWriterHoldsABackupAndSoonThen) {
    removeLevelFile();
    int pauses = 0;
    override_.calls().pause = [&](unsigned) { ++pauses; };
    const auto readCode = [&] {
        try {
            QuestionSlots slots;
            readLevelFile(folder_.file("dane500.dat"), slots);
        } catch (const EInOutError& error) {
            return error.code();
        }
        return 0;
    };
    EXPECT_EQ(readCode(), io_code::kFileNotFound);
    EXPECT_EQ(pauses, 0);

    plant("dane500.dat.~qr111b");  // a cut backup, which no clean-up puts back
    plantRecords("dane500.dat.~qr111b1", 2, 40);
    EXPECT_EQ(readCode(), io_code::kFileNotFound);
    EXPECT_EQ(planLevelRestoreCode(), 0);  // it would put the whole backup back
    EXPECT_EQ(pauses, 0);

    plant("dane500.dat.~qr222b");  // its writer lives and never finishes
    EXPECT_EQ(readCode(), io_code::kFileNotFound);
    EXPECT_GT(pauses, 0);
    EXPECT_LE(pauses, 40);  // about a second of 50 ms pauses, not for good
}

// A writer that stays paused between its two moves costs one command one wait, not one at
// each look (the clean-up's and the read's); the next command waits for it again.
TEST_F(LeftoverTest, AWriterPausedForGoodIsWaitedForOncePerCommand) {
    removeLevelFile();
    plant("dane500.dat.~qr222b");
    int pauses = 0;
    override_.calls().pause = [&](unsigned) { ++pauses; };
    const auto restoreCode = [&] {
        return test::codeOf([&] { RestoreLevel("500", folder_.path()); });
    };
    EXPECT_EQ(restoreCode(), io_code::kFileNotFound);
    const int oneWait = pauses;
    EXPECT_GT(oneWait, 0);

    pauses = 0;
    {
        const LevelWaits command;
        EXPECT_EQ(restoreCode(), io_code::kFileNotFound);  // inside: its own scope adds nothing
        EXPECT_EQ(test::codeOf([&] {
                      QuestionSlots slots;
                      readLevelFile(folder_.file("dane500.dat"), slots);
                  }),
                  io_code::kFileNotFound);
    }
    EXPECT_EQ(pauses, oneWait);

    pauses = 0;
    EXPECT_EQ(restoreCode(), io_code::kFileNotFound);
    EXPECT_EQ(pauses, oneWait);
}

TEST_F(LeftoverTest, InspectionListsThemAsDamageAlsoBesideAMissingFile) {
    plant("dane500.dat.~qr222");
    plant("dane500.dat.~qr111-3");
    plant("dane500.dat.~qr111b");
    plant("dane300.dat.~qr111");
    const BankFileReport report = inspectBankFile(folder_.file("dane500.dat"));
    ASSERT_EQ(report.leftovers.size(), 3u);
    EXPECT_EQ(report.leftovers[0].name, "dane500.dat.~qr111-3");
    EXPECT_FALSE(report.leftovers[0].backup);
    EXPECT_EQ(report.leftovers[1].name, "dane500.dat.~qr111b");
    EXPECT_TRUE(report.leftovers[1].backup);
    EXPECT_EQ(report.leftovers[2].name, "dane500.dat.~qr222");
    EXPECT_TRUE(report.damaged());

    const BankFileReport missing = inspectBankFile(folder_.file("dane300.dat"));
    EXPECT_FALSE(missing.exists);
    ASSERT_EQ(missing.leftovers.size(), 1u);
    EXPECT_TRUE(missing.damaged());
    EXPECT_FALSE(inspectBankFile(folder_.file("dane400.dat")).damaged());
}

// A writer's temporary file is held while its handle is open, whoever asks, and free after;
// a restore meanwhile leaves it alone (process ids play no part).
TEST(HeldByWriter, IsTrueWhileTheWritersHandleIsOpenOnly) {
    test::TempBankFolder folder;
    const FileCalls& calls = platformFileCalls();
    const std::string name = folder.file("dane500.dat.~qr1");
    test::writeBytes(folder.file("dane500.dat"), test::bytesOf(test::statusOneRecords(2)));
    FileHandle handle{};
    ASSERT_EQ(calls.createNew(name, handle), 0);
    bool held = false;
    EXPECT_EQ(calls.heldByWriter(name, held), 0);
    EXPECT_TRUE(held);
    EXPECT_EQ(test::restoreCode("500", folder.path()), 0);
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"dane500.dat", "dane500.dat.~qr1"}));

    ASSERT_EQ(calls.close(handle), 0);
    EXPECT_EQ(calls.heldByWriter(name, held), 0);
    EXPECT_FALSE(held);
    EXPECT_EQ(test::restoreCode("500", folder.path()), 0);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"dane500.dat"});
    EXPECT_EQ(calls.heldByWriter(folder.file("dane500.dat.~qr2"), held), io_code::kFileNotFound);
}

// Another process's clean-up at the last moment before the replace: the writer's lock still
// holds its temporary file, so the clean-up leaves it and the rewrite succeeds.
TEST(HeldByWriter, HoldsUntilTheReplaceHasTakenTheFile) {
    test::TempBankFolder folder;
    const std::vector<QuestionRecord> records = test::statusOneRecords(3);
    test::writeBytes(folder.file("dane500.dat"), test::bytesOf(records));
    ScopedFileCalls override;
    std::vector<CleanUpStep> cleanUp;
    override.calls().replace = [&](FileHandle h, const std::string& from, const std::string& to) {
        cleanUp = recoverLevelFile(to);
        return override.original().replace(h, from, to);
    };
    EXPECT_EQ(test::restoreCode("500", folder.path()), 0);
    ASSERT_EQ(cleanUp.size(), 1u);
    EXPECT_EQ(cleanUp[0].action, CleanUpAction::Leave);
    EXPECT_EQ(test::readBytes(folder.file("dane500.dat")), test::restoredBytes(records));
    EXPECT_EQ(folder.entries(), std::set<std::string>{"dane500.dat"});
}

TEST(MoveNoReplace, MovesToAFreeNameAndNeverOverwrites) {
    test::TempBankFolder folder;
    const FileCalls& calls = platformFileCalls();
    test::writeBytes(folder.file("a"), {1});
    test::writeBytes(folder.file("b"), {2});
    const int taken = calls.moveNoReplace(folder.file("a"), folder.file("b"));
    EXPECT_TRUE(taken == io_code::kFileExists || taken == io_code::kAlreadyExists) << taken;
    EXPECT_EQ(test::readBytes(folder.file("b")), test::ByteVector{2});
    EXPECT_EQ(calls.moveNoReplace(folder.file("a"), folder.file("c")), 0);
    EXPECT_EQ(test::readBytes(folder.file("c")), test::ByteVector{1});
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"b", "c"}));
}

}  // namespace
}  // namespace bank
