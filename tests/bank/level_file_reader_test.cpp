// The one read loop: the restore's read phase, the dry run and inspection read a file the
// same way, and differ only where their options say.
#include "bank/protocols/level_file_reader.h"

#include <gtest/gtest.h>

#include "bank/bank_file_inspection.h"
#include "bank/base/in_out_error.h"
#include "bank/restore_plan.h"
#include "test_support.h"

namespace bank {
namespace {

using test::ByteVector;
using test::codeOf;

// Describes a file of records * 280 + tail bytes; {3, 100} makes 940. The tail has to stay below
// 280, since a longer one would hold another whole record and the expected counts would no longer
// match.
struct Shape {
    std::string label;
    std::size_t records;
    std::size_t tail;  // bytes of a partial last record
    int restoreCode;   // what the restore's read phase (and the dry run) fail with
};
void PrintTo(const Shape& value, std::ostream* out) {
    *out << value.label;
}

// Records with Status 1, 2, 1, 2, ... and Available 0, 1, 0, 1, ...
std::vector<QuestionRecord> alternating(std::size_t count) {
    std::vector<QuestionRecord> records;
    for (std::size_t i = 0; i < count; ++i) {
        // The cast wraps after 255, so the last argument repeats every 256 records; Status and
        // Available depend on the parity of i alone.
        records.push_back(test::distinctRecord(i % 2 == 0 ? 1 : 2, i % 2 == 0 ? 0 : 1,
                                               static_cast<std::uint8_t>(i)));
    }
    return records;
}

// Every platform call the loop makes, in order, by name.
class CallTrace {
  public:
    // The installed functions keep this object's address and a reference to the original calls.
    // The trace must therefore stay where it is, and alive, for as long as file calls go through
    // the override.
    explicit CallTrace(ScopedFileCalls& override) {
        FileCalls& calls = override.calls();
        const FileCalls& real = override.original();
        calls.openExisting = [this, &real](const std::string& n, FileHandle& h) {
            steps_.push_back("openExisting");
            return real.openExisting(n, h);
        };
        calls.openReadOnly = [this, &real](const std::string& n, FileHandle& h) {
            steps_.push_back("openReadOnly");
            return real.openReadOnly(n, h);
        };
        calls.size = [this, &real](FileHandle h, std::uint64_t& size) {
            steps_.push_back("size");
            return real.size(h, size);
        };
        calls.read = [this, &real](FileHandle h, void* b, std::size_t c, std::size_t& d) {
            // Records the size asked for, not the bytes obtained, so a read that meets the end of
            // the file still appears as "read280".
            steps_.push_back("read" + std::to_string(c));
            return real.read(h, b, c, d);
        };
        calls.close = [this, &real](FileHandle h) {
            steps_.push_back("close");
            return real.close(h);
        };
    }
    // Emptying the list on each call lets one trace serve the restore, the dry run and inspection
    // in turn, without steps of one leaking into the next.
    std::vector<std::string> take() { return std::exchange(steps_, {}); }

  private:
    std::vector<std::string> steps_;
};

class ReadLoopShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ReadLoopShapes, RestoreDryRunAndInspectionAgree) {
    test::TempBankFolder folder_;
    const std::vector<QuestionRecord> records = alternating(GetParam().records);
    ByteVector bytes = test::bytesOf(records);
    // Appends the partial record as filler bytes after the last whole one.
    bytes.resize(bytes.size() + GetParam().tail, 0x77);
    test::writeBytes(folder_.file("dane.dat"), bytes);
    ScopedFileCalls override;
    CallTrace trace(override);

    QuestionSlots slots;
    EXPECT_EQ(codeOf([&] { readLevelFile(folder_.file("dane.dat"), slots); }),
              GetParam().restoreCode);
    const std::vector<std::string> restoreSteps = trace.take();

    RestorePlan plan;
    EXPECT_EQ(codeOf([&] { planLevelRestore(folder_.file("dane.dat"), plan); }),
              GetParam().restoreCode);
    EXPECT_EQ(trace.take(), restoreSteps) << "the dry run reads exactly as the restore does";

    const BankFileReport report = inspectBankFile(folder_.file("dane.dat"));
    const std::vector<std::string> inspectSteps = trace.take();
    // Has to be an ASSERT: front() on an empty vector is undefined, so the test must stop here.
    ASSERT_FALSE(inspectSteps.empty());
    EXPECT_EQ(inspectSteps.front(), "openReadOnly");
    EXPECT_EQ(restoreSteps.front(), "openExisting");

    // Inspection describes the whole file, also what a restore refuses.
    EXPECT_TRUE(report.exists);
    EXPECT_TRUE(report.opened);
    EXPECT_EQ(report.errorCode, 0);
    EXPECT_EQ(report.records, GetParam().records);
    EXPECT_EQ(report.partialBytes, GetParam().tail);
    // The records at odd indexes have Status 2 and Available 1, so both counts are the half
    // rounded down: 3 records give 1, 3501 give 1750.
    EXPECT_EQ(report.dropped, GetParam().records / 2);
    EXPECT_EQ(report.available, GetParam().records / 2);
    EXPECT_EQ(report.damaged(), GetParam().restoreCode != 0);

    if (GetParam().restoreCode == 0) {
        EXPECT_EQ(plan.kept + plan.dropped, GetParam().records);
        EXPECT_EQ(plan.dropped, report.dropped);
        for (std::size_t k = 1; k <= records.size(); ++k) {
            // Slots count from 1 and the vector from 0, so the first record of the file belongs in
            // slots[1].
            ASSERT_EQ(slots[k], records[k - 1]) << k;
        }
        // One read per record and one that finds the end: no separate end test.
        EXPECT_EQ(restoreSteps.size(), GetParam().records + 3);
    }
    // For exactly 3500 records this joins the step count above: 3503 steps with 3500 "read280"
    // among them leave three, one being the open. The end after the last slot is thus found
    // without another whole-record read.
    if (GetParam().records >= QuestionSlots::kCapacity) {
        const auto reads = std::count(restoreSteps.begin(), restoreSteps.end(), "read280");
        EXPECT_EQ(reads, static_cast<long>(QuestionSlots::kCapacity))
            << "no record past the last slot is read";
    }
}

// What follows the last slot decides the code: 1 to 279 bytes are a cut record, while a whole
// further record means too many, even when a tail comes after it. The labels become test names, so
// they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadLoopShapes,
    ::testing::Values(Shape{"empty", 0, 0, 0}, Shape{"threeRecords", 3, 0, 0},
                      Shape{"partialTail", 3, 100, io_code::kReadBeyondEnd},
                      Shape{"onlyAPartialRecord", 0, 279, io_code::kReadBeyondEnd},
                      Shape{"full", 3500, 0, 0},
                      // A cut record is the cut last record also after the last slot.
                      Shape{"fullAndACutRecord", 3500, 1, io_code::kReadBeyondEnd},
                      Shape{"fullAndACutRecordOf279", 3500, 279, io_code::kReadBeyondEnd},
                      Shape{"oneTooMany", 3501, 0, io_code::kTooManyRecords},
                      Shape{"tooManyAndATail", 3502, 1, io_code::kTooManyRecords}),
    [](const auto& testCase) { return testCase.param.label; });

// Five records are on disk and the third read fails, so just positions 1 and 2 reach the visitor.
TEST(ReadLoop, AFailingReadStopsItWithTheCodeAndTellsHowFarItGot) {
    test::TempBankFolder folder_;
    test::writeBytes(folder_.file("dane.dat"), test::bytesOf(alternating(5)));
    ScopedFileCalls override;
    int reads = 0;
    override.calls().read = [&](FileHandle h, void* b, std::size_t c, std::size_t& d) {
        return ++reads == 3 ? 1117 : override.original().read(h, b, c, d);
    };
    // Filled through a reference rather than returned, which is why its contents can still be
    // checked after readLevelRecords has thrown.
    ReadSummary summary;
    std::vector<std::uint64_t> visited;
    EXPECT_EQ(
        codeOf([&] {
            readLevelRecords(
                folder_.file("dane.dat"), ReadOptions{.describeDamage = true}, nullptr,
                [&](std::uint64_t position, const QuestionRecord&) { visited.push_back(position); },
                summary);
        }),
        1117);
    EXPECT_TRUE(summary.opened);
    EXPECT_EQ(summary.records, 2u);
    EXPECT_EQ(visited, (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
}  // namespace bank
