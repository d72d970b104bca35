// Faults planted into the real POSIX and Windows logic through its system calls, each of which the
// explorer must find; the same exploration without the fault must find nothing, so that it
// is the fault that is found.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <set>

#include "bank/base/in_out_error.h"
#include "explorer_test_support.h"
#include "planted_commit_faults.h"

namespace bank::explorer {
namespace {

using posix::PosixCalls;
using windows::WindowsCalls;

// One row of the suite. The test runs `explore` twice in the same `mode`, first with an empty
// fault and then with `fault`, so the two runs differ in nothing but the fault.
struct PlantedFault {
    std::string name;
    // Must fit the side of `fault` that is filled in: a POSIX mode for a POSIX fault, a Windows
    // mode for a Windows one.
    ReplaceMode mode;
    // The exploration, with or without the fault.
    std::function<Exploration(const BankFixture& bank, const SystemCallFault& fault,
                              ReplaceMode mode)>
        explore;
    // Holds a POSIX function first and a Windows one second: `{neverHeld}` fills the first, while
    // `{{}, temporaryFileUnguarded}` leaves it empty and fills the second.
    SystemCallFault fault;
    // What the first violation says.
    std::string found;
};

// GoogleTest finds this through the namespace of the row's type, so it has to stay beside
// PlantedFault; without it a failing row would be printed in GoogleTest's generic form.
void PrintTo(const PlantedFault& row, std::ostream* out) {
    *out << row.name;
}

// Needs both the marker somewhere in the path and a final 'b'; a name with the marker but another
// ending is not a backup.
bool isBackupName(const std::string& path) {
    return path.find(".~qr") != std::string::npos && !path.empty() && path.back() == 'b';
}

// Every file is a file of its own: the handling of two names of one file is gone.
void identityOfEachOpen(PosixCalls& calls) {
    calls.fstat = [real = calls.fstat](FileHandle handle, posix::FileStatus& status) {
        const int code = real(handle, status);
        // The handle's number becomes the file's number, so one file opened twice as handles 5 and
        // 6 gets {1, 5} and {1, 6} and looks like two files.
        status.identity = {1, static_cast<std::uint64_t>(handle)};
        return code;
    };
}

// The folder is flushed before each rename instead of after it (the flushes that follow do
// nothing): a rename reported done is not durable.
void folderFlushBeforeRename(PosixCalls& calls) {
    const auto folders = std::make_shared<std::set<FileHandle>>();
    const PosixCalls real = calls;
    calls.open = [real, folders](const std::string& name, unsigned flags, FileHandle& handle) {
        const int code = real.open(name, flags, handle);
        // Folder handles are noted at open because fsync receives only a handle and could not tell
        // a folder from a file.
        if (code == 0 && (flags & posix::kDirectory) != 0) {
            folders->insert(handle);
        }
        return code;
    };
    calls.fsync = [real, folders](FileHandle handle) {
        // Files are still flushed for real, so only the durability of names is lost, not that of
        // contents.
        return folders->contains(handle) ? 0 : real.fsync(handle);
    };
    // Builds a replacement for either rename call. It flushes through `real`, because the replaced
    // fsync would skip a folder. All earlier changes in the folder become durable here, and only
    // the rename that follows stays at risk.
    const auto flushFirst =
        [real](const std::function<int(const std::string&, const std::string&)>& rename) {
            return [real, rename](const std::string& from, const std::string& to) {
                FileHandle folder = 0;
                // If the folder cannot be opened, the rename goes ahead without a flush, and its
                // own result is still what the caller gets.
                if (real.open(kFolder, posix::kDirectory, folder) == 0) {
                    real.fsync(folder);
                    real.close(folder);
                }
                return rename(from, to);
            };
        };
    // Both rename calls are wrapped, so the fault holds whichever of them the code under test
    // uses.
    calls.rename = flushFirst(real.rename);
    calls.renameNoReplace = flushFirst(real.renameNoReplace);
}

// No writer's lock is ever seen.
void neverHeld(PosixCalls& calls) {
    calls.writeLocked = [real = calls.writeLocked](FileHandle handle, bool& locked) {
        const int code = real(handle, locked);
        // Only the answer is changed: the real code is returned, so a question that failed still
        // shows as failed. That sets this apart from unaskableTakenAsFree.
        locked = false;
        return code;
    };
}

// A lock that cannot be asked about is taken for no lock.
void unaskableTakenAsFree(PosixCalls& calls) {
    calls.writeLocked = [real = calls.writeLocked](FileHandle handle, bool& locked) {
        // A lock that the real call does report stays reported. The fault therefore changes
        // something only where the question itself fails, as in the mode without locks.
        if (real(handle, locked) != 0) {
            locked = false;
        }
        return 0;
    };
}

// A backup's put-back says it is done and moves nothing.
void backupNeverPutBack(PosixCalls& calls) {
    calls.renameNoReplace = [real = calls.renameNoReplace](const std::string& from,
                                                           const std::string& to) {
        // Success is returned without the real call, so the backup keeps its name and the level
        // stays missing while the caller believes it is back. Renames from other names go through.
        return isBackupName(from) ? 0 : real(from, to);
    };
}

// Later writes look older: the oldest backup is taken for the newest.
void timesReversed(PosixCalls& calls) {
    calls.fstat = [real = calls.fstat](FileHandle handle, posix::FileStatus& status) {
        const int code = real(handle, status);
        // Subtracting from the maximum turns the order round without overflow: times 5 and 2
        // become UINT64_MAX - 5 and UINT64_MAX - 2, so the file written at 2 now looks the later
        // one.
        status.modified = UINT64_MAX - status.modified;
        return code;
    };
}

// A missing level file opens for reading as another file: the clean-up takes the level for
// there and removes a temporary file beside it.
void missingLevelOpens(PosixCalls& calls) {
    calls.open = [real = calls.open](const std::string& name, unsigned flags, FileHandle& handle) {
        const int code = real(name, flags, handle);
        // Limited to opens without write access that failed because the file is missing; an open
        // for writing must still see that failure, or it would end up writing into the other file.
        if (code == io_code::kFileNotFound && (flags & posix::kReadWrite) == 0 &&
            name == pathInFolder(kFolder, "dane500.dat")) {
            // Relies on notes.txt being in the folder; if it is not, the caller gets the failure
            // of this second open instead.
            return real(pathInFolder(kFolder, "notes.txt"), flags, handle);
        }
        return code;
    };
}

// The files that `picked` chooses by how they are opened never get their lock; with
// `sharedForDeleting` they are opened sharing everything.
void neverLocked(WindowsCalls& calls,
                 std::function<bool(unsigned access, unsigned share, windows::Disposition)> picked,
                 bool sharedForDeleting) {
    // Links the two replaced calls: createFile records the handles it chose, and lockFileEx, which
    // sees no name or access, looks them up.
    const auto unlocked = std::make_shared<std::set<FileHandle>>();
    const WindowsCalls real = calls;
    calls.createFile = [real, unlocked, picked, sharedForDeleting](
                           const std::string& name, unsigned access, unsigned share,
                           windows::Disposition disposition, unsigned flags, FileHandle& handle) {
        // Judged on the sharing the caller asked for, before it is widened below, so `picked` sees
        // the real request.
        const bool chosen = picked(access, share, disposition);
        const int code =
            real.createFile(name, access, chosen && sharedForDeleting ? windows::kShareAll : share,
                            disposition, flags, handle);
        if (code == 0 && chosen) {
            unlocked->insert(handle);
        }
        return code;
    };
    calls.lockFileEx = [real, unlocked](FileHandle handle, unsigned flags, std::uint64_t offset,
                                        std::uint64_t length) {
        // Reports the lock as taken although nothing is locked, so the writer carries on while
        // another process that checks finds no lock.
        return unlocked->contains(handle) ? 0 : real.lockFileEx(handle, flags, offset, length);
    };
}

// The writer's hold on the replaced file (the one open for reading alone that is locked
// after) is never locked: from the close of its temporary file until ReplaceFileW is done
// nothing marks the writer live.
void replacedFileNeverLocked(WindowsCalls& calls) {
    // The three conditions together single out the hold: read access alone, everything shared, and
    // a file that must already exist. It already shares everything, so the last argument is false
    // and only the lock is lost.
    neverLocked(
        calls,
        [](unsigned access, unsigned share, windows::Disposition disposition) {
            return access == windows::kGenericRead && share == windows::kShareAll &&
                   disposition == windows::Disposition::kOpenExisting;
        },
        false);
}

// The writer's new temporary file is shared for deleting and never locked.
void temporaryFileUnguarded(WindowsCalls& calls) {
    // Picks by the disposition alone, since a new temporary file is one that must not exist
    // before. Sharing for deleting is needed as well as the missing lock: without that sharing,
    // Windows would refuse to let another process delete the open file.
    neverLocked(
        calls,
        [](unsigned, unsigned, windows::Disposition disposition) {
            return disposition == windows::Disposition::kCreateNew;
        },
        true);
}

// A replace's own backup is never put back when ReplaceFileW fails half-way
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2): the move says it is done and moves nothing.
void ownBackupNeverPutBack(WindowsCalls& calls) {
    calls.moveFileWriteThrough = [real = calls.moveFileWriteThrough](const std::string& from,
                                                                     const std::string& to) {
        // The process id in the name tells a process's own backup from one left by an ended
        // process. For process 70001 the text looked for is ".~qr70001"; putting back another
        // process's backup still works.
        const bool own =
            from.find(".~qr" + std::to_string(currentProcessId())) != std::string::npos;
        return own && isBackupName(from) ? 0 : real(from, to);
    };
}

Exploration cleanUpOfALoneBackup(const BankFixture& bank, const SystemCallFault& fault,
                                 ReplaceMode mode) {
    // The folder is built without dane500.dat, so the backup added next is the only copy of the
    // level.
    FolderImage start = bank.folder(false);
    start[leftover(kEndedProcess, "b")] = bank.old;
    // `old` is what a finished clean-up leaves, and `restored` is what the restore that follows
    // may write over it; either may be found, depending on where the crash falls.
    CrashScenario scenario{
        "clean-up of a lone backup",
        start,
        cleanUpLevel500,
        restoreLevel500,
        {{"dane500.dat", {bank.old, bank.restored}, false, {{bank.old, bank.restored}}}},
        bank.labels};
    scenario.planted = fault;
    return exploreCrashes(scenario, mode);
}

Exploration restoreOfOneLevel(const BankFixture& bank, const SystemCallFault& fault,
                              ReplaceMode mode) {
    // The same restore serves as the explored command and as the one run after it, so it must also
    // cope with whatever its own crash left behind.
    CrashScenario scenario{"restore of level 500",
                           bank.folder(),
                           restoreLevel500,
                           restoreLevel500,
                           {{"dane500.dat", {bank.old, bank.restored}, false, {}, {bank.restored}}},
                           bank.labels};
    scenario.planted = fault;
    return exploreCrashes(scenario, mode);
}

Exploration importBesideAnEndedWriter(const BankFixture& bank, const SystemCallFault& fault,
                                      ReplaceMode mode) {
    // The level file is there from the start, so the import has a file to replace and the clean-up
    // has a level beside which temporary files can be removed.
    FolderImage start = bank.folder();
    // Only the first record is copied, so this temporary file is an incomplete one of a process
    // that is gone, unlike the one the live writer 70001 makes during the import.
    start[leftover(kEndedProcess)] =
        Bytes(bank.imported.begin(), bank.imported.begin() + QuestionRecord::kSize);
    // Copied out of `bank` so that the writer's action and the check below own what they use.
    const std::vector<QuestionRecord> records = bank.importedRecords;
    const Bytes imported = bank.imported;
    const Bytes old = bank.old;
    PairScenario scenario{
        "import and another process's clean-up of level 500",
        start,
        Writer{70001,
               [records] { writeLevelRecords(pathInFolder(kFolder, "dane500.dat"), records); }},
        Writer{70002, cleanUpLevel500},
        [imported, old](const PairOutcome& outcome) {
            // The imported set is always accepted. The old one is accepted only if the import
            // reported a failure: with code 0 a level that still holds `old` is a violation,
            // because the writer said it had replaced it.
            std::vector<Bytes> allowed{imported};
            if (outcome.first.code != 0) {
                allowed.push_back(old);
            }
            return std::vector<LevelExpectation>{{"dane500.dat", allowed, false, {}}};
        },
        bank.labels};
    scenario.planted = fault;
    // Explores interleavings instead of crashes, since a mistaken view of a live writer needs a
    // second process that acts while the writer is still at work.
    return exploreInterleavings(scenario, mode);
}

Exploration cleanUpOfTwoBackupsOfDifferentAges(const BankFixture& bank,
                                               const SystemCallFault& fault, ReplaceMode mode) {
    FolderImage start = bank.folder(false);
    // The two backups carry different process ids, as the folder is keyed by name and a shared
    // name would leave only the second one.
    start[leftover(kEndedProcess, "b")] = bank.old;
    start[leftover(kOtherEndedProcess, "b")] = bank.older;
    CrashScenario scenario{"clean-up of a newer and an older backup",
                           start,
                           cleanUpLevel500,
                           restoreLevel500,
                           {{"dane500.dat",
                             {bank.old, bank.restored},
                             false,
                             {{bank.old, bank.restored}, {bank.older}}}},
                           bank.labels,
                           [](MemoryFileSystem& files) {
                               // The times decide which backup is newer: 5 for the one holding
                               // `old`, 2 for the one holding `older`. The level may end up with
                               // `old` but not with `older`, so a clean-up that picks the wrong
                               // one is seen.
                               files.setWritten(leftover(kEndedProcess, "b"), 5);
                               files.setWritten(leftover(kOtherEndedProcess, "b"), 2);
                           }};
    scenario.planted = fault;
    return exploreCrashes(scenario, mode);
}

Exploration cleanUpOfATemporaryFileWithoutItsLevel(const BankFixture& bank,
                                                   const SystemCallFault& fault, ReplaceMode mode) {
    FolderImage start = bank.folder(false);
    // The whole imported set is stored here, not a part of it. With no level file and no backup,
    // this temporary file is the only copy, so removing it loses the set.
    start[leftover(kEndedProcess)] = bank.imported;
    // The clean-up is followed by another clean-up, not by a restore: a restore would write
    // `restored`, which is not among the contents allowed here.
    CrashScenario scenario{"clean-up of a complete temporary file without its level file",
                           start,
                           cleanUpLevel500,
                           cleanUpLevel500,
                           {{"dane500.dat", {bank.imported}, true, {{bank.imported}}}},
                           bank.labels};
    scenario.planted = fault;
    return exploreCrashes(scenario, mode);
}

Exploration restoreWhoseReplaceStopsHalfWay(const BankFixture& bank, const SystemCallFault& fault,
                                            ReplaceMode mode) {
    // When the second move is refused, the old level has already gone to its backup name, and
    // dane500.dat is missing until the replace puts it back. That is why `old` is allowed beside
    // `restored`: a refused restore has to end with the level as it was.
    CrashScenario scenario{"restore of level 500, its replace's second move refused",
                           bank.folder(),
                           restoreLevel500,
                           restoreLevel500,
                           {{"dane500.dat", {bank.old, bank.restored}, false, {}}},
                           bank.labels,
                           [](MemoryFileSystem& files) { files.failMovesOnto("dane500.dat", 1); }};
    scenario.planted = fault;
    return exploreCrashes(scenario, mode);
}

// Row names contain spaces and punctuation, which GoogleTest does not accept in test names, so
// each row gets an identifier here. They are matched by position only: a row that is added,
// removed or moved in the list below needs the same change here, and a row beyond the end would
// read outside the array.
std::string rowName(const ::testing::TestParamInfo<PlantedFault>& row) {
    static const char* const names[] = {"TwoNamesOfOneFile",
                                        "FolderFlushBeforeRename",
                                        "LivenessNeverHeld",
                                        "BackupNeverPutBack",
                                        "OldestBackupPutBack",
                                        "TemporaryRemovedBesideMissingLevel",
                                        "ReplacedFileNeverLocked",
                                        "TemporaryFileUnguarded",
                                        "OwnBackupNeverPutBack",
                                        "CommitRecoveryReplacesNotFlushed",
                                        "CommitLevelTakenForNewBySize",
                                        "UnaskableLockTakenAsFree",
                                        "CommitRecoveryTakesAnyCutFileForItsOwn",
                                        "CommitTakesAnUnaskableLockForItsOwn"};
    return names[row.index];
}

// GoogleTest makes a new fixture object for each row, so every row starts with its own bank; both
// explorations of a row share it by const reference.
class PlantedFaults : public ::testing::TestWithParam<PlantedFault> {
  protected:
    BankFixture bank_;
};

TEST_P(PlantedFaults, AreFoundByTheExplorer) {
    const PlantedFault& row = GetParam();
    // The empty fault replaces no calls. This run comes first to show that the scenario holds on
    // the real logic; otherwise a violation in the second run could not be put down to the fault.
    const Exploration clean = row.explore(bank_, {}, row.mode);
    expectNoViolation(row.name + ", without the fault (" + modeName(row.mode) + ")", clean);
    const Exploration planted = row.explore(bank_, row.fault, row.mode);
    std::cout << summary(row.name + " (planted fault, " + modeName(row.mode) + ")", planted)
              << '\n';
    // Has to be an ASSERT: the lines below call front(), which is undefined on an empty list, so
    // the test must stop here.
    ASSERT_FALSE(planted.violations.empty()) << "the explorer did not find: " << row.name;
    std::cout << "- " << planted.violations.front() << '\n';
    // Any violation at all would not do: the first one must contain the row's text, so that a
    // fault that breaks something else is not counted as found. A part of the message is enough,
    // which leaves the rest of its wording free.
    EXPECT_NE(planted.violations.front().find(row.found), std::string::npos)
        << planted.violations.front();
}

// Each row gives name, mode, exploration, fault and expected text in that order, and its place in
// the list selects its name in rowName. One exploration can serve several rows:
// importBesideAnEndedWriter appears with four different faults across POSIX, Windows and the mode
// without locks. Pick the exploration so that the fault's effect can show there, and the text so
// that it names that effect.
INSTANTIATE_TEST_SUITE_P(
    Explorer, PlantedFaults,
    ::testing::Values(
        PlantedFault{"a put-back by link and unlink without the handling of two names of one file",
                     ReplaceMode::kPosixWithoutNoReplace,
                     cleanUpOfALoneBackup,
                     {identityOfEachOpen},
                     "second name of dane500.dat"},
        PlantedFault{"the folder flushed before the rename",
                     ReplaceMode::kPosixSystemCalls,
                     restoreOfOneLevel,
                     {folderFlushBeforeRename},
                     "a crash after the report lost"},
        PlantedFault{"a liveness check that never sees a writer",
                     ReplaceMode::kPosixSystemCalls,
                     importBesideAnEndedWriter,
                     {neverHeld},
                     "which the live writer 70001 holds"},
        PlantedFault{"a backup never put back",
                     ReplaceMode::kPosixSystemCalls,
                     cleanUpOfALoneBackup,
                     {backupNeverPutBack},
                     "dane500.dat is missing and the report names no file"},
        PlantedFault{"the oldest backup put back instead of the newest",
                     ReplaceMode::kPosixSystemCalls,
                     cleanUpOfTwoBackupsOfDifferentAges,
                     {timesReversed},
                     "dane500.dat holds older"},
        PlantedFault{"a temporary file removed beside a missing level file",
                     ReplaceMode::kPosixSystemCalls,
                     cleanUpOfATemporaryFileWithoutItsLevel,
                     {missingLevelOpens},
                     "imported of dane500.dat is lost"},
        PlantedFault{"the unlocked window: the hold on the replaced file never locked",
                     ReplaceMode::kWindowsSystemCalls,
                     importBesideAnEndedWriter,
                     {{}, replacedFileNeverLocked},
                     "which the live writer 70001 holds"},
        PlantedFault{"the writer's temporary file shared for deleting and never locked",
                     ReplaceMode::kWindowsSystemCalls,
                     importBesideAnEndedWriter,
                     {{}, temporaryFileUnguarded},
                     "which the live writer 70001 holds"},
        PlantedFault{"the backup not put back after ReplaceFileW failed half-way",
                     ReplaceMode::kWindowsSystemCalls,
                     restoreWhoseReplaceStopsHalfWay,
                     {{}, ownBackupNeverPutBack},
                     "dane500.dat is missing and the report names no file"},
        PlantedFault{"a commit's recovery that removes the journal before its replaces are durable",
                     ReplaceMode::kPosixSystemCalls,
                     commitWithItsRecoveryStopped,
                     {recoveryReplacesNotFlushed},
                     "the commit is half done"},
        PlantedFault{"a commit's recovery that takes a level for new by its size",
                     ReplaceMode::kPosixSystemCalls,
                     commitOfLevelsThatKeepTheirSize,
                     {levelTakenForNewBySize},
                     "the commit is half done"},
        PlantedFault{"a lock that cannot be asked about taken for no lock",
                     ReplaceMode::kPosixWithoutLocks,
                     importBesideAnEndedWriter,
                     {unaskableTakenAsFree},
                     "which the live writer 70001 holds"},
        PlantedFault{"a commit's recovery that takes any cut prepared file for its own",
                     ReplaceMode::kPosixSystemCalls,
                     cutCommitBesideAFileNotItsOwn,
                     {cutPreparedFileReadsAsNothing},
                     "imported of dane500.dat is lost"},
        PlantedFault{"a commit that takes a lock it cannot ask about for its journal's",
                     ReplaceMode::kPosixWithoutLocks,
                     commitWithoutLocks,
                     {unaskableLockTakenAsHeld},
                     "dane100.dat holds new dane100.dat"}),
    rowName);
}  // namespace
}  // namespace bank::explorer
