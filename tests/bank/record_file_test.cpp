/*
 * Runs RecordFile on real files in a temporary folder and checks its results and error codes for
 * opening, testing for the end, reading, writing and closing with records of 280 bytes. Where a
 * test needs a count or a failure, ScopedFileCalls lets it replace single system calls with
 * lambdas, which reach the real call through original(). codeOf turns a thrown error into its code
 * and gives 0 when nothing is thrown. A RecordFile is first bound to a name, then opened or
 * created, and here it is closed before being bound again.
 */
#include "bank/files/record_file.h"

#include <gtest/gtest.h>

#include "bank/base/in_out_error.h"
#include "test_support.h"

namespace bank {
namespace {

using test::ByteVector;
using test::codeOf;

class RecordFileTest : public ::testing::Test {
  protected:
    test::TempBankFolder folder_;
};

TEST_F(RecordFileTest, BindLeavesTheVariableClosed) {
    RecordFile file;
    file.bind(folder_.file("dane100.dat"));
    EXPECT_EQ(file.name(), folder_.file("dane100.dat"));
    EXPECT_FALSE(file.isOpen());
    // Binding only stores the name; the file need not exist and is not made.
    EXPECT_TRUE(folder_.entries().empty());
}

TEST_F(RecordFileTest, OpeningAMissingFileFailsWithTwoAndCreatesNothing) {
    RecordFile file;
    file.bind(folder_.file("dane100.dat"));
    EXPECT_EQ(codeOf([&] { file.openForReading(); }), io_code::kFileNotFound);
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(folder_.entries().empty());
}

TEST_F(RecordFileTest, AnEmptyFileIsAtItsEndAtOnce) {
    test::writeBytes(folder_.file("dane.dat"), {});
    RecordFile file;
    file.bind(folder_.file("dane.dat"));
    file.openForReading();
    EXPECT_TRUE(file.isOpen());
    EXPECT_TRUE(file.atEnd());
    file.close();
    EXPECT_FALSE(file.isOpen());
}

TEST_F(RecordFileTest, AFileOfWholeRecordsYieldsExactlyThoseRecords) {
    const auto records = test::statusOneRecords(3);
    test::writeBytes(folder_.file("dane.dat"), test::bytesOf(records));
    RecordFile file;
    file.bind(folder_.file("dane.dat"));
    file.openForReading();
    for (const QuestionRecord& expected : records) {
        ASSERT_FALSE(file.atEnd());
        QuestionRecord record;
        file.read(record);
        EXPECT_EQ(record, expected);
    }
    EXPECT_TRUE(file.atEnd());
    file.close();
}

class PartialLastRecord : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PartialLastRecord, IsNotAtTheEndAndItsReadFailsWithOneHundred) {
    test::TempBankFolder folder_;
    ByteVector bytes = test::bytesOf(test::statusOneRecords(2));
    // Two whole records take 560 bytes, so a parameter of 1 gives a file of 561 bytes whose third
    // read can get only one byte.
    bytes.resize(bytes.size() + GetParam(), 0x5A);
    test::writeBytes(folder_.file("dane.dat"), bytes);
    RecordFile file;
    file.bind(folder_.file("dane.dat"));
    file.openForReading();
    QuestionRecord record;
    file.read(record);
    file.read(record);
    EXPECT_FALSE(file.atEnd()) << "the end test compares bytes, not whole records";
    EXPECT_EQ(codeOf([&] { file.read(record); }), io_code::kReadBeyondEnd);
}

// 1 and 279 are the smallest and largest remainders that still leave a record incomplete.
INSTANTIATE_TEST_SUITE_P(Remainders, PartialLastRecord, ::testing::Values(1, 2, 140, 278, 279));

// Shape of a test file: whole records followed by loose bytes, so {2, 279} means 560 + 279 = 839
// bytes.
struct FileShape {
    std::size_t records;
    std::size_t remainder;
};
void PrintTo(const FileShape& value, std::ostream* out) {
    *out << value.records << "records_plus" << value.remainder;
}

class ReadUnlessAtEnd : public ::testing::TestWithParam<FileShape> {};

// Goes through the same file twice, first with atEnd and read, then with readUnlessAtEnd, and
// expects the same records and the same final code, with a bound on the system calls of the second
// pass.
TEST_P(ReadUnlessAtEnd, AgreesWithTheEndTestFollowedByARead) {
    test::TempBankFolder folder_;
    ByteVector bytes = test::bytesOf(test::statusOneRecords(GetParam().records));
    bytes.resize(bytes.size() + GetParam().remainder, 0x33);
    test::writeBytes(folder_.file("dane.dat"), bytes);

    // What the end test and the plain read say, record after record.
    std::vector<QuestionRecord> expected;
    int expectedCode = 0;
    {
        // The inner block ends this RecordFile's life before the file is opened again and before
        // calls are counted.
        RecordFile file;
        file.bind(folder_.file("dane.dat"));
        file.openForReading();
        while (!file.atEnd() && expectedCode == 0) {
            QuestionRecord record;
            // A partial record does not count as the end, so for {2, 140} the loop stores two
            // records and then stops on the code of the third read.
            expectedCode = codeOf([&] { file.read(record); });
            if (expectedCode == 0) {
                expected.push_back(record);
            }
        }
    }

    // Installed after the first pass so that only readUnlessAtEnd is counted. Reads and size
    // queries share one counter, so asking for the size before each read would go over the
    // expected number.
    ScopedFileCalls override;
    int calls = 0;
    override.calls().read = [&](FileHandle h, void* buffer, std::size_t count, std::size_t& done) {
        ++calls;
        return override.original().read(h, buffer, count, done);
    };
    override.calls().size = [&](FileHandle h, std::uint64_t& size) {
        ++calls;
        return override.original().size(h, size);
    };
    RecordFile file;
    file.bind(folder_.file("dane.dat"));
    file.openForReading();
    std::vector<QuestionRecord> got;
    int code = 0;
    // The record is set back to this value after each successful read, so anything written into it
    // at the end of the file shows in the last comparison.
    const QuestionRecord untouched = test::distinctRecord(9, 9, 9);
    QuestionRecord record = untouched;
    while (code == 0) {
        // Stays false if the call throws; the code is therefore looked at first, to tell an error
        // from a normal end.
        bool more = false;
        code = codeOf([&] { more = file.readUnlessAtEnd(record); });
        if (code != 0 || !more) {
            break;
        }
        got.push_back(record);
        record = untouched;
    }
    // The one extra call is the read that finds the end or the partial record: {0, 0} takes 1
    // call, {2, 279} takes 3 and {3, 0} takes 4. The count is compared before atEnd is called
    // below, because its size query would raise it.
    EXPECT_EQ(calls, static_cast<int>(GetParam().records) + 1)
        << "one call per record and one more";
    EXPECT_EQ(got, expected);
    EXPECT_EQ(code, expectedCode);
    // Only a normal end promises an unchanged record; after a partial one its content is left
    // unchecked.
    if (code == 0) {
        EXPECT_EQ(record, untouched) << "the end leaves the record as it was";
        EXPECT_TRUE(file.atEnd());
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReadUnlessAtEnd,
                         ::testing::Values(FileShape{0, 0}, FileShape{1, 0}, FileShape{3, 0},
                                           FileShape{0, 1}, FileShape{2, 279}, FileShape{2, 140}));

TEST_F(RecordFileTest, CreateCutsAnExistingFileToNothing) {
    test::writeBytes(folder_.file("dane.dat"), test::bytesOf(test::statusOneRecords(2)));
    RecordFile file;
    file.bind(folder_.file("dane.dat"));
    file.create();
    // The two old records are gone as soon as create returns, so the single write leaves 280
    // bytes, not 560.
    EXPECT_TRUE(file.atEnd());
    file.write(test::distinctRecord(1, 1, 5));
    file.close();
    EXPECT_EQ(test::readBytes(folder_.file("dane.dat")),
              test::bytesOf({test::distinctRecord(1, 1, 5)}));
}

TEST_F(RecordFileTest, CreateNewRefusesATakenName) {
    test::writeBytes(folder_.file("taken"), {1, 2, 3});
    RecordFile file;
    file.bind(folder_.file("taken"));
    EXPECT_EQ(codeOf([&] { file.createNew(); }), io_code::kFileExists);
    EXPECT_FALSE(file.isOpen());
    // The refusal must come without cutting the file, so the three old bytes are compared as well.
    EXPECT_EQ(test::readBytes(folder_.file("taken")), (ByteVector{1, 2, 3}));
}

TEST_F(RecordFileTest, EachRecordIsOneCallOfTheSystem) {
    test::writeBytes(folder_.file("dane.dat"), test::bytesOf(test::statusOneRecords(4)));
    ScopedFileCalls override;
    std::vector<std::size_t> readSizes;
    std::vector<std::size_t> writeSizes;
    override.calls().read = [&](FileHandle h, void* buffer, std::size_t count, std::size_t& done) {
        readSizes.push_back(count);
        return override.original().read(h, buffer, count, done);
    };
    override.calls().write = [&](FileHandle h, const void* buffer, std::size_t count,
                                 std::size_t& done) {
        writeSizes.push_back(count);
        return override.original().write(h, buffer, count, done);
    };
    RecordFile file;
    file.bind(folder_.file("dane.dat"));
    file.openForReading();
    QuestionRecord record;
    // atEnd decides when to stop without reading, which is why four records give four reads and
    // not a fifth, empty one.
    while (!file.atEnd()) {
        file.read(record);
    }
    file.close();
    // A closed variable can be bound to another name and used again.
    file.bind(folder_.file("copy.dat"));
    file.create();
    file.write(record);
    file.write(record);
    file.close();
    // Each call must carry a whole record: reading in larger blocks or field by field would change
    // the sizes or their number.
    EXPECT_EQ(readSizes, std::vector<std::size_t>(4, 280));
    EXPECT_EQ(writeSizes, std::vector<std::size_t>(2, 280));
}

TEST_F(RecordFileTest, AShortWriteFailsWithOneHundredOneAndAFailedWriteWithTheSystemsCode) {
    ScopedFileCalls override;
    // Picks the behaviour: the first write is real, the second stores 279 of its 280 bytes yet
    // reports success, and the third fails with 112.
    int call = 0;
    override.calls().write = [&](FileHandle h, const void* buffer, std::size_t count,
                                 std::size_t& done) {
        ++call;
        if (call == 2) {
            return override.original().write(h, buffer, count - 1, done);
        }
        if (call == 3) {
            return 112;
        }
        return override.original().write(h, buffer, count, done);
    };
    RecordFile file;
    file.bind(folder_.file("dane.dat"));
    file.create();
    const QuestionRecord record = test::distinctRecord(1, 0, 1);
    EXPECT_EQ(codeOf([&] { file.write(record); }), 0);
    // The system reported no error here, so the failure can only come from comparing the bytes
    // done with the bytes asked for.
    EXPECT_EQ(codeOf([&] { file.write(record); }), io_code::kDiskFull);
    EXPECT_EQ(codeOf([&] { file.write(record); }), 112);
    file.close();
    // The 279 bytes of the short write stay in the file, as nothing is rolled back; the failed
    // third write adds none.
    EXPECT_EQ(test::readBytes(folder_.file("dane.dat")).size(), 280u + 279u);
}

TEST_F(RecordFileTest, AFailedReadCallReportsTheSystemsCode) {
    test::writeBytes(folder_.file("dane.dat"), test::bytesOf(test::statusOneRecords(1)));
    ScopedFileCalls override;
    override.calls().read = [](FileHandle, void*, std::size_t, std::size_t&) { return 1117; };
    RecordFile file;
    file.bind(folder_.file("dane.dat"));
    file.openForReading();
    QuestionRecord record;
    EXPECT_EQ(codeOf([&] { file.read(record); }), 1117);
}

TEST_F(RecordFileTest, AFailedEndTestReportsTheSystemsCode) {
    test::writeBytes(folder_.file("dane.dat"), {});
    ScopedFileCalls override;
    // The size call already fails when the file is opened, and opening must still succeed, since
    // only the end test is wrapped in codeOf.
    override.calls().size = [](FileHandle, std::uint64_t&) { return 6; };
    RecordFile file;
    file.bind(folder_.file("dane.dat"));
    file.openForReading();
    EXPECT_EQ(codeOf([&] { file.atEnd(); }), 6);
}

TEST_F(RecordFileTest, AFailedCloseStillLeavesTheVariableClosed) {
    test::writeBytes(folder_.file("dane.dat"), {});
    ScopedFileCalls override;
    override.calls().close = [&](FileHandle h) {
        // The real handle is closed before the failure is reported; otherwise it would stay open
        // after the test.
        override.original().close(h);
        return 1117;
    };
    RecordFile file;
    file.bind(folder_.file("dane.dat"));
    file.openForReading();
    EXPECT_EQ(codeOf([&] { file.close(); }), 1117);
    // The handle must be given up even when closing fails, or a later call could use one that no
    // longer exists.
    EXPECT_FALSE(file.isOpen());
}

TEST_F(RecordFileTest, AClosedVariableRefusesEveryRecordOperation) {
    RecordFile file;
    // The name is bound but never opened, so each call must fail on the missing handle before it
    // reaches a file.
    file.bind(folder_.file("dane.dat"));
    QuestionRecord record;
    EXPECT_EQ(codeOf([&] { file.atEnd(); }), io_code::kInvalidHandle);
    EXPECT_EQ(codeOf([&] { file.read(record); }), io_code::kInvalidHandle);
    EXPECT_EQ(codeOf([&] { file.write(record); }), io_code::kInvalidHandle);
    EXPECT_EQ(codeOf([&] { file.flush(); }), io_code::kInvalidHandle);
    EXPECT_EQ(codeOf([&] { file.close(); }), io_code::kInvalidHandle);
}

TEST_F(RecordFileTest, OpeningAReadOnlyFileFailsWithFiveAndLeavesItAsItWas) {
    ASSERT_FALSE(test::processIgnoresFilePermissions())
        << "running with rights that ignore file permissions (root): a read-only file "
           "cannot be tested here; run the tests as an unprivileged user";
    const ByteVector bytes = test::bytesOf(test::statusOneRecords(2));
    test::writeBytes(folder_.file("dane.dat"), bytes);
    test::makeReadOnly(folder_.file("dane.dat"));
    RecordFile file;
    file.bind(folder_.file("dane.dat"));
    // Despite its name, openForReading must also fail when the file cannot be written, so a file
    // that could not be rewritten is turned down before its first read.
    EXPECT_EQ(codeOf([&] { file.openForReading(); }), io_code::kAccessDenied);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(test::readBytes(folder_.file("dane.dat")), bytes);
}

}  // namespace
}  // namespace bank
