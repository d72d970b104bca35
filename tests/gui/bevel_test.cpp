// The box bevel's edges, drawn into a memory bitmap.

#include <gtest/gtest.h>

#include "gui/bevel.h"
#include "memory_canvas.h"

namespace thankstest {
namespace {

// The case's size goes both to the bitmap and to paintBevelBox, so the box fills the canvas
// exactly and its edges lie on the outermost pixels.
struct BevelCase {
    int width;
    int height;
    gui::TBevelStyle style;
};

class BevelPaintTest : public ::testing::TestWithParam<BevelCase> {};

TEST_P(BevelPaintTest, TopAndLeftOneColourBottomAndRightTheOtherInsideUntouched) {
    const auto [width, height, style] = GetParam();
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Where a colour scheme gives both roles one colour, swapped edges would still compare equal,
    // so the test stops here.
    ASSERT_NE(shadow, highlight);
    const COLORREF topLeft = style == gui::bsLowered ? shadow : highlight;
    const COLORREF bottomRight = style == gui::bsLowered ? highlight : shadow;

    MemoryCanvas canvas(width, height, kMarker);
    gui::paintBevelBox(canvas.dc(), width, height, style);

    // The last column is left out because the corner at (width - 1, 0) belongs to the right edge;
    // likewise the bottom edge takes the lower left corner from the left one.
    for (int x = 0; x < width - 1; ++x) EXPECT_EQ(canvas.at(x, 0), topLeft) << "top, x " << x;
    for (int y = 0; y < height - 1; ++y) EXPECT_EQ(canvas.at(0, y), topLeft) << "left, y " << y;
    for (int x = 0; x < width; ++x) {
        EXPECT_EQ(canvas.at(x, height - 1), bottomRight) << "bottom, x " << x;
    }
    for (int y = 0; y < height; ++y) {
        EXPECT_EQ(canvas.at(width - 1, y), bottomRight) << "right, y " << y;
    }
    // For 12 by 9 this is 10 * 7 = 70 pixels still holding the marker, so the bevel fills nothing.
    EXPECT_EQ(canvas.count(kMarker, 1, 1, width - 1, height - 1), (width - 2) * (height - 2));
}

INSTANTIATE_TEST_SUITE_P(, BevelPaintTest,
                         ::testing::Values(BevelCase{402, 3, gui::bsLowered},
                                           BevelCase{12, 9, gui::bsLowered},
                                           BevelCase{12, 9, gui::bsRaised}));

// The offer window's bevel: 402 by 3 from (-1, 253) in a 397-pixel client.
TEST(OfferWindowBevelTest, BevelGivesADarkAndALightLineAcrossTheClient) {
    MemoryCanvas canvas(402, 3, kMarker);
    gui::paintBevelBox(canvas.dc(), 402, 3, gui::bsLowered);
    // Client columns 0 to 396 are bevel columns 1 to 397.
    EXPECT_EQ(canvas.count(GetSysColor(COLOR_BTNSHADOW), 1, 0, 398, 1), 397);
    // The right bound is exclusive: 1 to 398 spans 397 columns. The middle row keeps the marker,
    // so the two lines stay apart.
    EXPECT_EQ(canvas.count(kMarker, 1, 1, 398, 2), 397);
    EXPECT_EQ(canvas.count(GetSysColor(COLOR_BTNHIGHLIGHT), 1, 2, 398, 3), 397);
}

}  // namespace
}  // namespace thankstest
