// POSIX: names are the bytes they are, errno values map to the layer's codes, and a
// replaced file keeps its mode and its links.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "bank/posix/errno_codes.h"
#include "bank/base/in_out_error.h"
#include "bank/protocols/level_file_writer.h"
#include "bank/restore.h"
#include "test_support.h"

namespace bank {
namespace {

namespace fs = std::filesystem;
using test::ByteVector;
using test::restoreCode;

struct ErrnoCase {
    int errnoValue;
    int code;
};
// googletest finds this overload by argument-dependent lookup, so a failing case is shown as
// errno2_code2, say, and not as raw bytes.
void PrintTo(const ErrnoCase& value, std::ostream* out) {
    *out << "errno" << value.errnoValue << "_code" << value.code;
}

class ErrnoMapping : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoMapping, GivesTheWindowsCodeOfTheSameMeaning) {
    EXPECT_EQ(ioCodeFromErrno(GetParam().errnoValue), GetParam().code);
}

// Several errno values share one code (EACCES, EPERM, EISDIR and EROFS all give 5), so the mapping
// cannot be turned back into an errno. Comparing against plain numbers keeps the table independent
// of the io_code constants.
INSTANTIATE_TEST_SUITE_P(Table, ErrnoMapping,
                         ::testing::Values(ErrnoCase{ENOENT, 2}, ErrnoCase{ENOTDIR, 3},
                                           ErrnoCase{EMFILE, 4}, ErrnoCase{ENFILE, 4},
                                           ErrnoCase{EACCES, 5}, ErrnoCase{EPERM, 5},
                                           ErrnoCase{EISDIR, 5}, ErrnoCase{EROFS, 5},
                                           ErrnoCase{EBUSY, 32}, ErrnoCase{ETXTBSY, 32},
                                           ErrnoCase{EEXIST, 80}, ErrnoCase{EINVAL, 87},
                                           ErrnoCase{ENOSPC, 112}, ErrnoCase{ENAMETOOLONG, 206},
                                           ErrnoCase{EIO, 1117}, ErrnoCase{ENOTSUP, 50}));

class RestorePosixTest : public ::testing::Test {
  protected:
    test::TempBankFolder folder_;
};

// Each pass leaves its file in the folder, so the later names are restored beside the earlier
// ones, and five files must remain at the end. The last text, "\xFF\xFE", is not valid UTF-8 and
// still has to reach the file system byte for byte.
TEST_F(RestorePosixTest, WildcardsAndOtherBytesAreOrdinaryNameCharacters) {
    const auto records = test::statusOneRecords(2);
    for (const std::string text : {"*", "?", "<|>", "\"", "\xFF\xFE"}) {
        const std::string name = folder_.file("dane" + text + ".dat");
        test::writeBytes(name, test::bytesOf(records));
        EXPECT_EQ(restoreCode(text, folder_.path()), 0) << text;
        // The fixtures start with Available 0 and the expected bytes have it at 1, so a restore
        // that returned 0 without touching this file would fail here.
        EXPECT_EQ(test::readBytes(name), test::restoredBytes(records)) << text;
    }
    // No file has this name, so the restore must fail, and the count below shows that it made no
    // file on the way.
    EXPECT_EQ(restoreCode("*x", folder_.path()), io_code::kFileNotFound);
    EXPECT_EQ(folder_.entries().size(), 5u);
}

// The file name is "dane" + 251 digits + ".dat", so 4 + 251 + 4 = 259 bytes. The refusal comes
// from the system as ENAMETOOLONG, which the table above maps to 206.
TEST_F(RestorePosixTest, ANameTooLongForTheFileSystemIsReportedWithItsCode) {
    // 259 characters pass the layer's own limit; Linux allows 255 bytes in a name.
    EXPECT_EQ(restoreCode(std::string(251, '7'), folder_.path()), 206);
    EXPECT_TRUE(folder_.entries().empty());
}

TEST_F(RestorePosixTest, TheRewrittenFileKeepsItsPermissions) {
    test::writeBytes(folder_.file("dane100.dat"), test::bytesOf(test::statusOneRecords(1)));
    // chmod is not subject to the umask, so the mode is exactly 0640 whatever the test run's mask
    // is. A replacement file created with default permissions would not reliably have it.
    ASSERT_EQ(::chmod(folder_.file("dane100.dat").c_str(), 0640), 0);
    RestoreLevel("100", folder_.path());
    struct stat status {};
    ASSERT_EQ(::stat(folder_.file("dane100.dat").c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also carries and keeps the permission,
    // setuid, setgid and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A level file made where there was none (an import) is readable by a game under another
// account: 0666 less the umask, as any program's new file.
TEST_F(RestorePosixTest, ANewLevelFileGetsTheUsualPermissions) {
    // The umask belongs to the whole process, so the old value is kept and put back before the
    // first ASSERT, which would leave the test early. The two masks give 0666 & ~022 = 0644 and
    // 0666 & ~027 = 0640; using two shows that the mode follows the mask and is not a fixed 0644.
    const mode_t saved = ::umask(022);
    writeLevelRecords("dane100.dat", test::statusOneRecords(2), folder_.path());
    ::umask(027);
    writeLevelRecords("dane200.dat", test::statusOneRecords(2), folder_.path());
    ::umask(saved);
    struct stat status {};
    ASSERT_EQ(::stat(folder_.file("dane100.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    ASSERT_EQ(::stat(folder_.file("dane200.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Writing given records (an import) refuses a read-only level file as the restore does,
// although the folder would let a rename replace it.
TEST_F(RestorePosixTest, WritingGivenRecordsRefusesAReadOnlyLevelFileAsTheRestoreDoes) {
    ASSERT_FALSE(test::processIgnoresFilePermissions())
        << "running as root, which may write a read-only file; run the tests as an "
           "unprivileged user";
    // Three records are on disk and the import below offers one, so even a partial write would
    // show in the final comparison of bytes.
    const ByteVector original = test::bytesOf(test::statusOneRecords(3));
    test::writeBytes(folder_.file("dane100.dat"), original);
    test::makeReadOnly(folder_.file("dane100.dat"));
    EXPECT_EQ(test::codeOf([&] {
                  writeLevelRecords("dane100.dat", test::statusOneRecords(1), folder_.path());
              }),
              io_code::kAccessDenied);
    EXPECT_EQ(restoreCode("100", folder_.path()), io_code::kAccessDenied);
    EXPECT_EQ(test::readBytes(folder_.file("dane100.dat")), original);
    // A refused write must also leave no temporary file behind.
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane100.dat"});
}

TEST_F(RestorePosixTest, ALinkedFileIsRewrittenThroughItsLinks) {
    const auto records = test::statusOneRecords(3);
    test::writeBytes(folder_.file("bank.dat"), test::bytesOf(records));
    // The target is relative, so it is resolved from the folder that holds the link. After the
    // next line one file is reachable by three names: bank.dat, the symbolic link dane100.dat and
    // the hard link dane200.dat.
    fs::create_symlink("bank.dat", folder_.file("dane100.dat"));
    fs::create_hard_link(folder_.file("bank.dat"), folder_.file("dane200.dat"));

    RestoreLevel("100", folder_.path());
    // A rename onto the link's own name would turn dane100.dat into a regular file and leave the
    // old records in bank.dat; this check and the next one each catch that.
    EXPECT_TRUE(fs::is_symlink(folder_.file("dane100.dat")));
    EXPECT_EQ(test::readBytes(folder_.file("bank.dat")), test::restoredBytes(records));

    // The first restore has already set Available to 1, so the old bytes are put back to give the
    // second one something to change. writeBytes truncates the existing file, which keeps
    // dane200.dat linked to it.
    test::writeBytes(folder_.file("bank.dat"), test::bytesOf(records));
    RestoreLevel("200", folder_.path());
    // Replacing dane200.dat by a new file would drop this count to 1 and leave bank.dat with the
    // old records.
    EXPECT_EQ(fs::hard_link_count(folder_.file("bank.dat")), 2u);
    EXPECT_EQ(test::readBytes(folder_.file("bank.dat")), test::restoredBytes(records));
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"bank.dat", "dane100.dat", "dane200.dat"}));
}

TEST_F(RestorePosixTest, InAFolderThatTakesNoNewFileTheFileIsRewrittenInPlace) {
    ASSERT_FALSE(test::processIgnoresFilePermissions())
        << "running as root, which may create files in a read-only folder; run the tests as "
           "an unprivileged user";
    const auto records = test::statusOneRecords(3);
    test::writeBytes(folder_.file("dane100.dat"), test::bytesOf(records));
    // Without write permission on the folder no temporary file can be created in it, but the level
    // file itself stays writable.
    ASSERT_EQ(::chmod(folder_.path().c_str(), 0555), 0);
    LevelRestore done;
    // The code is caught rather than asserted on the spot, so that the folder's mode is put back
    // before any check and the fixture can delete its contents.
    const int code = test::codeOf([&] { done = restoreLevelFile(folder_.file("dane100.dat")); });
    ::chmod(folder_.path().c_str(), 0755);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(done.rewrite.inPlace);
    EXPECT_EQ(test::readBytes(folder_.file("dane100.dat")), test::restoredBytes(records));
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane100.dat"});
}

TEST_F(RestorePosixTest, AFolderThatCannotBeOpenedAfterTheRenameIsReportedWithoutASecondRewrite) {
    ASSERT_FALSE(test::processIgnoresFilePermissions())
        << "running as root, which may open any folder; run the tests as an unprivileged user";
    const auto records = test::statusOneRecords(3);
    test::writeBytes(folder_.file("dane100.dat"), test::bytesOf(records));
    // Names can be added and renamed, but the folder cannot be opened to flush it.
    ASSERT_EQ(::chmod(folder_.path().c_str(), 0300), 0);
    // The replaced call is in force while this object lives. The replacement counts and then
    // forwards to the original, so a rewrite in place would still happen and be seen, not blocked.
    ScopedFileCalls override;
    int inPlace = 0;
    override.calls().createAlways = [&](const std::string& name, FileHandle& h) {
        ++inPlace;
        return override.original().createAlways(name, h);
    };
    const int code = restoreCode("100", folder_.path());
    // Reading a file by its name needs only search permission on the folder, so this works under
    // mode 0300. Listing the folder needs read permission, which is why entries() comes after the
    // second chmod.
    const ByteVector after = test::readBytes(folder_.file("dane100.dat"));
    ::chmod(folder_.path().c_str(), 0755);
    // The error is reported although the new content is already under the level's name: a caller
    // cannot take this code to mean that the file is unchanged.
    EXPECT_EQ(code, io_code::kAccessDenied);
    EXPECT_EQ(inPlace, 0);
    EXPECT_EQ(after, test::restoredBytes(records));
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane100.dat"});
}

}  // namespace
}  // namespace bank
