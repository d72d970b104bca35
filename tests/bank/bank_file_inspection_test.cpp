// Inspection: what qbank's status and show report, read-only and through the call table.
#include "bank/bank_file_inspection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bank/base/in_out_error.h"
#include "test_support.h"

namespace bank {
namespace {

using test::ByteVector;

// GoogleTest builds a new fixture object for each test, so the dane100.dat that one test writes
// belongs to that test's own folder_.
class InspectionTest : public ::testing::Test {
  protected:
    test::TempBankFolder folder_;
};

TEST_F(InspectionTest, AMissingFileDoesNotExistAndIsNotDamaged) {
    const BankFileReport report = inspectBankFile(folder_.file("dane100.dat"));
    EXPECT_FALSE(report.exists);
    EXPECT_FALSE(report.opened);
    EXPECT_EQ(report.errorCode, io_code::kFileNotFound);
    EXPECT_FALSE(report.damaged());
    // Inspecting a missing file must not create it, nor leave any other file in the folder.
    EXPECT_TRUE(folder_.entries().empty());
}

TEST_F(InspectionTest, AFolderInTheFilesPlaceExistsAndIsUnreadable) {
    // A folder cannot be opened as a file, yet something does hold the name. So exists is true
    // while opened is false, and that pair counts as damage, unlike the missing file above.
    std::filesystem::create_directory(folder_.file("dane100.dat"));
    const BankFileReport report = inspectBankFile(folder_.file("dane100.dat"));
    EXPECT_TRUE(report.exists);
    EXPECT_FALSE(report.opened);
    EXPECT_EQ(report.errorCode, io_code::kAccessDenied);
    EXPECT_TRUE(report.damaged());
}

TEST_F(InspectionTest, FaultsInjectedIntoTheCallTableReachIt) {
    test::writeBytes(folder_.file("dane100.dat"), test::bytesOf(test::statusOneRecords(3)));
    ScopedFileCalls override;
    // Only the open is replaced here. The file is really there, so exists must stay true although
    // the open is refused.
    override.calls().openReadOnly = [](const std::string&, FileHandle&) {
        return io_code::kSharingViolation;
    };
    const BankFileReport refused = inspectBankFile(folder_.file("dane100.dat"));
    EXPECT_TRUE(refused.exists);
    EXPECT_FALSE(refused.opened);
    EXPECT_EQ(refused.errorCode, io_code::kSharingViolation);

    // The real open is put back so that the second inspection gets past it and fails while reading
    // instead.
    override.calls().openReadOnly = override.original().openReadOnly;
    int reads = 0;
    override.calls().read = [&](FileHandle h, void* b, std::size_t c, std::size_t& d) {
        // The first read goes to the real call and the second gives 1117 without reading anything,
        // so the error arises in a file that did open. The report must carry that code unchanged.
        return ++reads == 2 ? 1117 : override.original().read(h, b, c, d);
    };
    const BankFileReport broken = inspectBankFile(folder_.file("dane100.dat"));
    EXPECT_TRUE(broken.opened);
    EXPECT_EQ(broken.errorCode, 1117);
    EXPECT_TRUE(broken.damaged());
}

TEST_F(InspectionTest, VisitsEveryWholeRecordInOrderAlsoPastTheLastSlot) {
    const auto records = test::statusOneRecords(3502);
    // One byte after 3502 whole records makes a cut record at the end. It must show up as
    // partialBytes 1, not as a record 3503, and the visitor must not be called for it.
    ByteVector bytes = test::bytesOf(records);
    bytes.push_back(1);
    test::writeBytes(folder_.file("dane100.dat"), bytes);
    std::uint64_t expected = 1;
    bool inOrder = true;
    const BankFileReport report = inspectBankFile(
        folder_.file("dane100.dat"), [&](std::uint64_t position, const QuestionRecord& record) {
            // Positions count from 1, so position 1 is records[0]. The comparison with expected
            // comes before the indexing, and after one mismatch inOrder stays false and no record
            // is indexed again.
            inOrder = inOrder && position == expected && record == records[position - 1];
            ++expected;
        });
    EXPECT_TRUE(inOrder);
    // The counter starts at 1 and grows with each visit, so 3502 visits leave 3503.
    EXPECT_EQ(expected, 3503u);
    EXPECT_EQ(report.records, 3502u);
    EXPECT_EQ(report.partialBytes, 1u);
    EXPECT_TRUE(report.tooManyRecords());
    EXPECT_EQ(test::readBytes(folder_.file("dane100.dat")), bytes) << "inspection never writes";
}

TEST_F(InspectionTest, DescribesAReadOnlyFileWithoutWriteAccess) {
    // With rights that ignore permissions the file would open for writing too and the test would
    // prove nothing, so it fails here with the reason.
    ASSERT_FALSE(test::processIgnoresFilePermissions())
        << "running with rights that ignore file permissions (root): a read-only file "
           "cannot be tested here; run the tests as an unprivileged user";
    const ByteVector bytes =
        test::bytesOf({test::distinctRecord(1, 1, 1), test::distinctRecord(3, 0, 2)});
    test::writeBytes(folder_.file("dane100.dat"), bytes);
    test::makeReadOnly(folder_.file("dane100.dat"));
    const BankFileReport report = inspectBankFile(folder_.file("dane100.dat"));
    EXPECT_EQ(report.errorCode, 0);
    EXPECT_EQ(report.records, 2u);
    EXPECT_EQ(report.available, 1u);
    EXPECT_EQ(report.dropped, 1u);
    EXPECT_EQ(test::readBytes(folder_.file("dane100.dat")), bytes);
}

}  // namespace
}  // namespace bank
