// POSIX: the real folder flush of the replace, made to fail by this program's own fsync(),
// which fails for folders when told to and otherwise calls the C library's. An error the file
// system reports reaches the level's report; only "not supported" is no failure.
#include <dlfcn.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "bank/posix/errno_codes.h"
#include "bank/protocols/level_file_writer.h"
#include "bank/restore.h"
#include "test_support.h"

namespace {

int folderFlushErrno = 0;
int folderFlushes = 0;

}  // namespace

extern "C" int fsync(int descriptor) {
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ++folderFlushes;
        if (folderFlushErrno != 0) {
            errno = folderFlushErrno;
            return -1;
        }
    }
    return real(descriptor);
}

namespace bank {
namespace {

class RealFolderFlush : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        folderFlushErrno = GetParam();
        folderFlushes = 0;
    }
    void TearDown() override { folderFlushErrno = 0; }

    test::TempBankFolder folder_;
};

TEST_P(RealFolderFlush, FailingIsTheLevelsErrorUnlessUnsupported) {
    const auto records = test::statusOneRecords(2);
    test::writeBytes(folder_.file("dane500.dat"), test::bytesOf(records));
    // A file system that cannot flush a folder makes the rename as durable as it can.
    const bool unsupported = GetParam() == EINVAL || GetParam() == ENOTSUP;
    const int expected = unsupported ? 0 : ioCodeFromErrno(GetParam());
    EXPECT_EQ(test::restoreCode("500", folder_.path()), expected);
    EXPECT_EQ(test::codeOf([&] { writeLevelRecords("dane200.dat", records, folder_.path()); }),
              expected);
    EXPECT_EQ(folderFlushes, 2) << "each replace flushes its folder once";
    // The new content took the names either way, and nothing is left beside them.
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records));
    EXPECT_EQ(test::readBytes(folder_.file("dane200.dat")), test::bytesOf(records));
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane200.dat", "dane500.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Errors, RealFolderFlush,
                         ::testing::Values(EIO, ENOSPC, EROFS, EINVAL, ENOTSUP));

}  // namespace
}  // namespace bank
