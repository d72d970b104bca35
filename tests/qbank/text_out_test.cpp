// TextOut writes what a std::ostream wrote for the same values, since qbank's output must not
// change with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "qbank/text/text_out.h"

namespace qbank {
namespace {

// The folds over the comma write the values from left to right, first into the TextOut and then
// into a stream with default formatting. Only the final texts are compared, so a mismatch shows
// the whole line.
template <class... Values>
void expectAsAStream(const Values&... values) {
    TextOut text;
    std::ostringstream stream;
    ((text << values), ...);
    ((stream << values), ...);
    EXPECT_EQ(text.text(), stream.str());
}

TEST(TextOut, WritesValuesAsAStreamDoes) {
    // The '\0' has to arrive as a byte of its own: the stream keeps it, so text that ended there
    // would lose the bar after it.
    expectAsAStream("abc", std::string("d\xC5\xBC"), std::string_view("e"), 'f', '\0', "|");
    // The smallest int64_t has no positive counterpart in its type, so code that negates it before
    // taking digits would overflow.
    expectAsAStream(0, -5, 42u, std::numeric_limits<std::int64_t>::min(),
                    std::numeric_limits<std::uint64_t>::max(), std::size_t{3500});
    expectAsAStream(true, false, static_cast<short>(-7), static_cast<unsigned short>(65535));
    // A stream writes the one-byte integer types as characters: uint8_t 'A' gives A, and uint8_t 1
    // gives the byte 01, not the digit 1.
    expectAsAStream(std::uint8_t{'A'}, static_cast<signed char>('b'), std::uint8_t{1});
}

TEST(TextOut, KeepsLongTextWhole) {
    TextOut text;
    const std::string line(1000, 'x');
    for (int i = 0; i < 20; ++i) {
        text << line << '\n';
    }
    // Twenty lines of 1000 letters and a newline make 20020 bytes, which must still be there with
    // no flush asked for by the test.
    EXPECT_EQ(text.text().size(), 20u * 1001u);
}

TEST(TextOut, AlignsInColumnsAsSetwDoes) {
    // The width is a minimum: "ab" gains two spaces, "" becomes four, and "abcdefgh" stays whole.
    // The setw is given next to the word because a stream forgets it after one insertion.
    for (const std::string word : {"", "ab", "abcd", "abcdefgh"}) {
        std::ostringstream left;
        std::ostringstream right;
        left << std::left << std::setw(4) << word;
        right << std::right << std::setw(4) << word;
        EXPECT_EQ(leftAligned(word, 4), left.str()) << word;
        EXPECT_EQ(rightAligned(word, 4), right.str()) << word;
    }
}

// Hands text on, failing on the flushes given: with a reader gone, or with the text lost.
class FailingOut : public TextOut {
  public:
    enum class Flush { kTaken, kReaderGone, kLost };
    explicit FailingOut(std::vector<Flush> flushes) : flushes_(std::move(flushes)) {}

  protected:
    // Takes the next outcome from the list, and once the list is used up counts the text as taken.
    // The pending text is cleared on failure too, so it isn't offered again at the next flush.
    void deliver(std::string& pending) override {
        const Flush flush = next_ < flushes_.size() ? flushes_[next_++] : Flush::kTaken;
        if (flush != Flush::kTaken) {
            markFailed(flush == Flush::kReaderGone);
        }
        pending.clear();
    }

  private:
    std::vector<Flush> flushes_;
    std::size_t next_ = 0;
};

struct StopCase {
    std::string label;
    bool listing;
    std::vector<FailingOut::Flush> flushes;
    bool failed;
    bool stoppedByReader;
};

class TextOutStopTest : public ::testing::TestWithParam<StopCase> {};

// Only a listing whose every failure was its reader going has ended as it meant to.
TEST_P(TextOutStopTest, TellsAReaderThatStoppedFromLostText) {
    const StopCase& c = GetParam();
    FailingOut out(c.flushes);
    if (c.listing) {
        out.readerMayStop();
    }
    // One line and one flush for each listed outcome, so the failures reach markFailed in the
    // order the case gives them.
    for (std::size_t i = 0; i < c.flushes.size(); ++i) {
        out << "line\n";
        out.flush();
    }
    EXPECT_EQ(out.failed(), c.failed);
    EXPECT_EQ(out.stoppedByReader(), c.stoppedByReader);
}

using Flush = FailingOut::Flush;
// The two mixed cases hold the same failures in both orders: one lost flush rules out
// stoppedByReader whether it comes before or after the reader going. DataReaderGone never calls
// readerMayStop, so the same failure that ListingReaderGone excuses counts there as plain failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextOutStopTest,
    ::testing::Values(
        StopCase{"ListingWhole", true, {Flush::kTaken}, false, false},
        StopCase{"ListingReaderGone", true, {Flush::kTaken, Flush::kReaderGone}, true, true},
        StopCase{"ListingOnAFullDisk", true, {Flush::kLost}, true, false},
        StopCase{
            "ListingReaderGoneThenLost", true, {Flush::kReaderGone, Flush::kLost}, true, false},
        StopCase{
            "ListingLostThenReaderGone", true, {Flush::kLost, Flush::kReaderGone}, true, false},
        StopCase{"DataReaderGone", false, {Flush::kReaderGone}, true, false}),
    [](const ::testing::TestParamInfo<StopCase>& testInfo) { return testInfo.param.label; });

}  // namespace
}  // namespace qbank
