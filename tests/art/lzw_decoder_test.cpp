#include "lzw_decoder.h"

#include <gtest/gtest.h>

namespace art {
namespace {

// Hand-packed code streams with two-bit indices (clear 4, end 5, codes start 3 bits wide).
struct LzwCase {
    const char* name;
    Bytes data;
    std::vector<std::uint8_t> indices;
    bool decodes;
};

void PrintTo(const LzwCase& c, std::ostream* os) {
    *os << c.name;
}

class LzwDecoding : public ::testing::TestWithParam<LzwCase> {};

TEST_P(LzwDecoding, GivesTheIndicesOrAnError) {
    const LzwResult result = decodeLzw(2, GetParam().data);
    EXPECT_EQ(result.indices, GetParam().indices);
    EXPECT_EQ(result.endCodeSeen, GetParam().decodes);
    EXPECT_EQ(result.error.empty(), GetParam().decodes) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LzwDecoding,
    ::testing::Values(
        // clear 0 6 0 end: code 6 is the entry being made (0 0); after it the table
        // reaches 8 entries, so the end code is 4 bits wide.
        LzwCase{"EntryMadeByItsOwnCodeAndWidthGrowth", {0x84, 0x51}, {0, 0, 0, 0}, true},
        // clear 1 clear 2 end: a clear code in the middle starts the table over.
        LzwCase{"ClearInTheMiddle", {0x0C, 0x55}, {1, 2}, true},
        // The same stream as the first, cut after its first byte.
        LzwCase{"CutBeforeTheEndCode", {0x84}, {0}, false}, LzwCase{"Empty", {}, {}, false},
        // clear 7: a string code where only an index can stand.
        LzwCase{"StringCodeAfterClear", {0x3C}, {}, false},
        // clear 0 7: code 7 lies beyond the next entry (6).
        LzwCase{"CodeBeyondTheTable", {0xC4, 0x01}, {0}, false}),
    [](const ::testing::TestParamInfo<LzwCase>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace art
