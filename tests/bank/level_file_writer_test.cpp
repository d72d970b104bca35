// The rewrite goes through a temporary file: a failure or a crash at any step before the new
// content is in place leaves the old file as it was and no temporary file behind; where the
// replace is refused, the file is rewritten in place.
#include <gtest/gtest.h>

#include <stdexcept>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/protocols/leftover_files.h"
#include "bank/protocols/level_file_writer.h"
#include "bank/restore.h"
#include "bank/files/temporary_file.h"
#include "test_support.h"

namespace bank {
namespace {

using test::ByteVector;

class RewriteSafetyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        records_ = {test::distinctRecord(1, 0, 1), test::distinctRecord(4, 0, 2),
                    test::distinctRecord(1, 0, 3), test::distinctRecord(1, 1, 4),
                    test::distinctRecord(1, 0, 5)};
        original_ = test::bytesOf(records_);
        test::writeBytes(folder_.file("dane500.dat"), original_);
    }

    int restoreCode() { return test::restoreCode("500", folder_.path()); }

    void expectOriginalAlone() {
        EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), original_);
        EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
    }

    void expectRestoredAlone() {
        EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
        EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
    }

    test::TempBankFolder folder_;
    ScopedFileCalls override_;
    std::vector<QuestionRecord> records_;
    ByteVector original_;
};

struct WriteFault {
    const char* name;
    bool shortWrite;  // else the call fails outright with 112
    int expectedCode;
};
void PrintTo(const WriteFault& value, std::ostream* out) {
    *out << value.name;
}

class WriteFailingPartWay : public RewriteSafetyTest,
                            public ::testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFailingPartWay, LeavesTheOriginalIntactAndNoTemporaryFile) {
    int writes = 0;
    override_.calls().write = [&](FileHandle h, const void* buffer, std::size_t count,
                                  std::size_t& done) {
        if (++writes == 3) {
            if (!GetParam().shortWrite) {
                return 112;
            }
            count = 100;
        }
        return override_.original().write(h, buffer, count, done);
    };
    EXPECT_EQ(restoreCode(), GetParam().expectedCode);
    EXPECT_EQ(writes, 3);
    expectOriginalAlone();
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFailingPartWay,
                         ::testing::Values(WriteFault{"DiskFullError", false, 112},
                                           WriteFault{"ShortWrite", true, io_code::kDiskFull}));

TEST_F(RewriteSafetyTest, AFailedFlushLeavesTheOriginalIntact) {
    override_.calls().flush = [](FileHandle) { return 1117; };
    EXPECT_EQ(restoreCode(), 1117);
    expectOriginalAlone();
}

// The new content is closed by the replace itself, once it has the level's name (its close
// failing is the replace failing, above): a close of its own would drop the writer's lock
// while another process's clean-up may look.
TEST_F(RewriteSafetyTest, TheNewContentIsNotClosedBeforeItsReplace) {
    int closes = 0;
    override_.calls().close = [&](FileHandle h) {
        ++closes;
        return override_.original().close(h);
    };
    EXPECT_EQ(restoreCode(), 0);
    EXPECT_EQ(closes, 1) << "only the read phase closes a file";
    expectRestoredAlone();
}

TEST_F(RewriteSafetyTest, ACrashJustBeforeTheReplaceLeavesTheOriginalIntact) {
    override_.calls().replace = [&](FileHandle h, const std::string&, const std::string&) -> int {
        override_.original().close(h);
        throw std::runtime_error("power lost");
    };
    EXPECT_THROW(RestoreLevel("500", folder_.path()), std::runtime_error);
    expectOriginalAlone();
}

TEST_F(RewriteSafetyTest, AFailedReplaceIsReportedWithTheOriginalIntact) {
    std::string replacement;
    override_.calls().replace = [&](FileHandle h, const std::string& from, const std::string&) {
        override_.original().close(h);
        replacement = from;
        return 1176;
    };
    EXPECT_EQ(restoreCode(), 1176);
    expectOriginalAlone();
    EXPECT_EQ(replacement.rfind(folder_.file("dane500.dat.~qr"), 0), 0u) << replacement;
}

// A replace whose old file went back under the level's name before the new one could take it
// (another process's clean-up put the backup back meanwhile) left the level as it was: the
// rewrite starts again instead of failing with "I/O error 1177".
TEST_F(RewriteSafetyTest, AReplaceRefusedAfterTheOldFileWentBackIsTriedAgain) {
    int replaces = 0;
    override_.calls().replace = [&](FileHandle h, const std::string& from, const std::string& to) {
        if (++replaces == 1) {
            override_.original().close(h);
            return io_code::kUnableToMoveReplacement2;
        }
        return override_.original().replace(h, from, to);
    };
    EXPECT_EQ(restoreCode(), 0);
    EXPECT_EQ(replaces, 2);
    expectRestoredAlone();
}

TEST_F(RewriteSafetyTest, TheNewContentIsCompleteAndDurableBeforeItTakesThePlace) {
    std::vector<std::string> steps;
    override_.calls().flush = [&](FileHandle h) {
        steps.push_back("flush");
        return override_.original().flush(h);
    };
    override_.calls().replace = [&](FileHandle h, const std::string& from, const std::string& to) {
        EXPECT_EQ(test::readBytes(from), test::restoredBytes(records_));
        EXPECT_EQ(test::readBytes(to), original_);
        // Still the writer's: its lock keeps other processes' clean-up away until the end.
        bool held = false;
        EXPECT_EQ(override_.original().heldByWriter(from, held), 0);
        EXPECT_TRUE(held);
        steps.push_back("replace " + to);
        return override_.original().replace(h, from, to);
    };
    EXPECT_EQ(restoreCode(), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"flush", "replace " + folder_.file("dane500.dat")}));
    expectRestoredAlone();
}

class FailureAfterTheReplace : public RewriteSafetyTest,
                               public ::testing::WithParamInterface<int> {};

TEST_P(FailureAfterTheReplace, IsReportedWithTheNewContentInPlaceAndNoSecondRewrite) {
    int replaces = 0;
    int inPlace = 0;
    override_.calls().replace = [&](FileHandle h, const std::string& from, const std::string& to) {
        ++replaces;
        return override_.original().replace(h, from, to);
    };
    override_.calls().syncFolder = [&](const std::string& name) {
        EXPECT_EQ(name, folder_.file("dane500.dat"));
        return GetParam();
    };
    override_.calls().createAlways = [&](const std::string& name, FileHandle& h) {
        ++inPlace;
        return override_.original().createAlways(name, h);
    };
    EXPECT_EQ(restoreCode(), GetParam());
    EXPECT_EQ(replaces, 1);
    EXPECT_EQ(inPlace, 0) << "the new content was already in place";
    expectRestoredAlone();
}

// A refused access (which before the replace would mean "rewrite in place") and an I/O error.
INSTANTIATE_TEST_SUITE_P(Codes, FailureAfterTheReplace,
                         ::testing::Values(io_code::kAccessDenied, 1117));

class ReplaceRefused : public RewriteSafetyTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReplaceRefused, WhileTheFileIsHeldOpenFallsBackToRewritingInPlace) {
    std::vector<std::string> cut;
    override_.calls().replace = [&](FileHandle h, const std::string&, const std::string&) {
        override_.original().close(h);
        return GetParam();
    };
    override_.calls().createAlways = [&](const std::string& name, FileHandle& h) {
        cut.push_back(name);
        return override_.original().createAlways(name, h);
    };
    EXPECT_EQ(restoreCode(), 0);
    EXPECT_EQ(cut, std::vector<std::string>{folder_.file("dane500.dat")});
    expectRestoredAlone();
}

INSTANTIATE_TEST_SUITE_P(Codes, ReplaceRefused,
                         ::testing::Values(io_code::kSharingViolation, io_code::kAccessDenied,
                                           io_code::kUnableToRemoveReplaced,
                                           kReplaceNotApplicable));

TEST_F(RewriteSafetyTest, WithoutATemporaryFileTheFileIsRewrittenInPlace) {
    override_.calls().createNew = [](const std::string&, FileHandle&) {
        return io_code::kAccessDenied;
    };
    EXPECT_EQ(restoreCode(), 0);
    expectRestoredAlone();
}

TEST_F(RewriteSafetyTest, ARewriteInPlaceFailsAsThePlainRewriteDoes) {
    override_.calls().replace = [&](FileHandle h, const std::string&, const std::string&) {
        override_.original().close(h);
        return io_code::kSharingViolation;
    };
    int writes = 0;
    override_.calls().write = [&](FileHandle h, const void* buffer, std::size_t count,
                                  std::size_t& done) {
        // Four records go to the temporary file; in place, the second write fails.
        if (++writes == 6) {
            return 112;
        }
        return override_.original().write(h, buffer, count, done);
    };
    EXPECT_EQ(restoreCode(), 112);
    const ByteVector restored = test::restoredBytes(records_);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")),
              ByteVector(restored.begin(), restored.begin() + 280));
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
}

// The name is held by a live writer (another handle, as another process would hold it).
TEST_F(RewriteSafetyTest, ATakenTemporaryNameIsPassedOverAndLeftAlone) {
    const std::string taken = temporaryFileName("dane500.dat", currentProcessId(), 0);
    FileHandle writer{};
    ASSERT_EQ(platformFileCalls().createNew(folder_.file(taken), writer), 0);
    EXPECT_EQ(restoreCode(), 0);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records_));
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane500.dat", taken}));
    platformFileCalls().close(writer);
}

// Only a folder that takes no new file sends the rewrite in place; every other failure to
// make the temporary file is the level's failure, with the file as it was.
class TemporaryFileRefused : public RewriteSafetyTest, public ::testing::WithParamInterface<int> {};

TEST_P(TemporaryFileRefused, IsReportedAndNeverWorkedAroundInPlace) {
    override_.calls().createNew = [](const std::string&, FileHandle&) { return GetParam(); };
    int inPlace = 0;
    override_.calls().createAlways = [&](const std::string& name, FileHandle& h) {
        ++inPlace;
        return override_.original().createAlways(name, h);
    };
    EXPECT_EQ(restoreCode(), GetParam());
    EXPECT_EQ(inPlace, 0);
    expectOriginalAlone();
}

// A name too long, too many open files, an I/O error, a full disk.
INSTANTIATE_TEST_SUITE_P(Codes, TemporaryFileRefused,
                         ::testing::Values(io_code::kFileNameTooLong, io_code::kTooManyOpenFiles,
                                           1117, 112));

// Windows refuses a new file as "access denied" under a name whose file is still being
// deleted: the next name is tried, never a rewrite in place.
TEST_F(RewriteSafetyTest, ANameRefusedAsAccessDeniedMakesWayForTheNextName) {
    const std::string first = folder_.file(temporaryFileName("dane500.dat", currentProcessId(), 0));
    std::vector<std::string> tried;
    override_.calls().createNew = [&](const std::string& name, FileHandle& h) {
        tried.push_back(name);
        return name == first ? io_code::kAccessDenied : override_.original().createNew(name, h);
    };
    LevelRestore done;
    EXPECT_EQ(test::codeOf([&] { done = restoreLevelFile(folder_.file("dane500.dat")); }), 0);
    EXPECT_FALSE(done.rewrite.inPlace);
    EXPECT_EQ(tried.size(), 2u);
    expectRestoredAlone();
}

TEST_F(RewriteSafetyTest, EveryTemporaryNameTakenIsReportedAndNothingIsRewritten) {
    override_.calls().createNew = [](const std::string&, FileHandle&) {
        return io_code::kFileExists;
    };
    EXPECT_EQ(restoreCode(), io_code::kNoFreeName);
    expectOriginalAlone();
}

TEST_F(RewriteSafetyTest, ARewriteInPlaceIsFlushedAndSaidSo) {
    override_.calls().createNew = [](const std::string&, FileHandle&) {
        return io_code::kAccessDenied;
    };
    int flushes = 0;
    override_.calls().flush = [&](FileHandle h) {
        ++flushes;
        return override_.original().flush(h);
    };
    QuestionSlots slots;
    for (std::size_t k = 0; k < records_.size(); ++k) {
        slots[k + 1] = records_[k];
    }
    EXPECT_TRUE(writeLevelFile(folder_.file("dane500.dat"), slots).inPlace);
    EXPECT_EQ(flushes, 1);
    EXPECT_TRUE(writeLevelRecords("dane500.dat", records_, folder_.path()).inPlace);
    EXPECT_EQ(flushes, 2);
}

// The folder flush after the rename: a file system that offers none is no failure; a real
// failure of it (EIO, ENOSPC, EROFS) is the level's, with the new content in place.
struct FolderFlushCase {
    const char* name;
    int code;
    int reported;
};
void PrintTo(const FolderFlushCase& value, std::ostream* out) {
    *out << value.name;
}

class FolderFlush : public RewriteSafetyTest,
                    public ::testing::WithParamInterface<FolderFlushCase> {};

TEST_P(FolderFlush, FailsTheLevelUnlessTheFileSystemOffersNone) {
    override_.calls().syncFolder = [&](const std::string&) { return GetParam().code; };
    EXPECT_EQ(restoreCode(), GetParam().reported);
    expectRestoredAlone();
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FolderFlush,
    ::testing::Values(FolderFlushCase{"flushed", 0, 0},
                      FolderFlushCase{"unsupportedEinval", io_code::kInvalidParameter, 0},
                      FolderFlushCase{"unsupportedEnotsup", io_code::kNotSupported, 0},
                      FolderFlushCase{"ioError", 1117, 1117}, FolderFlushCase{"diskFull", 112, 112},
                      FolderFlushCase{"readOnlyFileSystem", io_code::kAccessDenied,
                                      io_code::kAccessDenied}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Another process's clean-up may take a temporary file away between its creation and its
// lock, or on Windows between its close and ReplaceFileW: the rewrite starts again instead
// of failing.
TEST_F(RewriteSafetyTest, ATemporaryFileTakenAwayBeforeItsReplaceIsWrittenAgain) {
    int replaces = 0;
    override_.calls().replace = [&](FileHandle h, const std::string& from, const std::string& to) {
        if (++replaces == 1) {
            // As on Windows, where the file is closed before ReplaceFileW.
            override_.original().close(h);
            override_.original().remove(from);
            return io_code::kFileNotFound;
        }
        return override_.original().replace(h, from, to);
    };
    EXPECT_EQ(restoreCode(), 0);
    EXPECT_EQ(replaces, 2);
    expectRestoredAlone();
}

// Between a failed replace and the removal of the temporary file another process may take
// the file away and a different file appear under its name: that file is not the writer's,
// and it stays where it is, whether the rewrite then starts again or fails.
struct SwappedTemporaryCase {
    const char* name;
    int replaceCode;
    int expectedCode;
};
void PrintTo(const SwappedTemporaryCase& value, std::ostream* out) {
    *out << value.name;
}

class SwappedTemporary : public RewriteSafetyTest,
                         public ::testing::WithParamInterface<SwappedTemporaryCase> {};

TEST_P(SwappedTemporary, TheFileFoundInItsPlaceIsLeftAlone) {
    const ByteVector theirs{'t', 'h', 'e', 'i', 'r', 's'};
    std::string swapped;
    override_.calls().replace = [&](FileHandle h, const std::string& from, const std::string& to) {
        if (!swapped.empty()) {
            return override_.original().replace(h, from, to);
        }
        override_.original().close(h);
        override_.original().remove(from);
        test::writeBytes(from, theirs);
        swapped = from;
        return GetParam().replaceCode;
    };
    EXPECT_EQ(restoreCode(), GetParam().expectedCode);
    ASSERT_FALSE(swapped.empty());
    EXPECT_EQ(test::readBytes(swapped), theirs);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")),
              GetParam().expectedCode == 0 ? test::restoredBytes(records_) : original_);
    EXPECT_EQ(folder_.entries(),
              (std::set<std::string>{"dane500.dat", splitPath(swapped).name}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwappedTemporary,
    ::testing::Values(SwappedTemporaryCase{"takenAwayThenWrittenAgain", io_code::kFileNotFound, 0},
                      SwappedTemporaryCase{"replaceFailed", 1176, 1176}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RewriteSafetyTest, WritingGivenRecordsKeepsEveryRecordAsGivenWhateverItsStatus) {
    const std::vector<QuestionRecord> given{records_[3], records_[1], records_[0]};
    writeLevelRecords("dane500.dat", given, folder_.path());
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::bytesOf(given));
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
}

TEST_F(RewriteSafetyTest, WritingGivenRecordsFailingPartWayLeavesTheOriginalIntact) {
    int writes = 0;
    override_.calls().write = [&](FileHandle h, const void* buffer, std::size_t count,
                                  std::size_t& done) {
        return ++writes == 2 ? 112 : override_.original().write(h, buffer, count, done);
    };
    EXPECT_THROW(writeLevelRecords(folder_.file("dane500.dat"), records_), EInOutError);
    expectOriginalAlone();
}

TEST(TemporaryFileName, NamesTheBankFileProcessAndAttempt) {
    EXPECT_EQ(temporaryFileName("dane500.dat", 1234, 0), "dane500.dat.~qr1234");
    EXPECT_EQ(temporaryFileName("dane500.dat", 1234, 2), "dane500.dat.~qr1234-2");
    EXPECT_EQ(temporaryFileName("bank/dane500.dat", 1234, 2), "bank/dane500.dat.~qr1234-2");
}

// A level name near the length limit: the temporary name takes its short form, which still
// names the level, and the restore is protected all the same.
// A name that fits beside a folder whose path is long enough that the whole path would not.
TEST(TemporaryFileName, TakesTheShortFormWhenTheWholePathIsTooLong) {
    // The long form overshoots by a few units; the short form, 8 units shorter, fits.
    const std::string folder = std::string(kMaxTemporaryPathLength - 27, 'f') + "/";
    const std::string level = folder + "dane500.dat";
    ASSERT_LE(level.size(), kMaxTemporaryPathLength);
    const std::string temporary = temporaryFileName(level, 4294967295u, 15);
    EXPECT_LE(temporary.size(), kMaxTemporaryPathLength) << temporary;
    EXPECT_EQ(temporary, folder + shortTemporaryPrefix("dane500.dat") + "4294967295-15");
    // A short path keeps the long form.
    EXPECT_EQ(temporaryFileName("f/dane500.dat", 7, 0), "f/dane500.dat.~qr7");
}

TEST(TemporaryFileName, TakesTheShortFormWhenTheLevelsNameIsLong) {
    const std::string level(240, 'x');
    const std::string name = "dane" + level + ".dat";
    const std::string temporary = temporaryFileName(name, 4294967295u, 15);
    EXPECT_LE(temporary.size(), kMaxTemporaryNameLength);
    EXPECT_TRUE(temporary.starts_with(shortTemporaryPrefix(name))) << temporary;
    EXPECT_NE(shortTemporaryPrefix(name), shortTemporaryPrefix("dane" + level + "y.dat"));
    const std::optional<LeftoverFile> leftover = leftoverOf(temporary, name);
    ASSERT_TRUE(leftover.has_value());
    EXPECT_FALSE(leftover->backup);
    EXPECT_FALSE(leftoverOf(temporary, "dane500.dat").has_value());

    test::TempBankFolder folder;
    const std::vector<QuestionRecord> records = test::statusOneRecords(2);
    test::writeBytes(folder.file(name), test::bytesOf(records));
    ScopedFileCalls override;
    std::vector<std::string> created;
    override.calls().createNew = [&](const std::string& path, FileHandle& h) {
        created.push_back(path);
        return override.original().createNew(path, h);
    };
    override.calls().createAlways = [](const std::string&, FileHandle&) {
        ADD_FAILURE() << "rewritten in place";
        return io_code::kAccessDenied;
    };
    EXPECT_EQ(test::restoreCode(level, folder.path()), 0);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_TRUE(splitPath(created[0]).name.starts_with(shortTemporaryPrefix(name)));
    EXPECT_EQ(test::readBytes(folder.file(name)), test::restoredBytes(records));
    EXPECT_EQ(folder.entries(), std::set<std::string>{name});
}

}  // namespace
}  // namespace bank
