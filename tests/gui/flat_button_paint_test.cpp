// The flat button's drawing, into a memory bitmap: frame edges, face and caption position.

#include <gtest/gtest.h>

#include <string>

#include "gui/flat_speed_button.h"
#include "gui/font.h"
#include "memory_canvas.h"

namespace thankstest {
namespace {

using gui::FlatButtonLook;

// An inside of 95 by 23 pixels remains within the one-pixel frame.
constexpr int kWidth = 97;
constexpr int kHeight = 25;
// Both frame colours, the face and the text differ from one another, so counting the pixels of one
// colour measures one part of the button.
constexpr COLORREF kTopLeft = RGB(200, 0, 0);
constexpr COLORREF kBottomRight = RGB(0, 200, 0);
constexpr COLORREF kFace = RGB(0, 0, 200);
constexpr COLORREF kText = RGB(0, 0, 0);

// Finds the smallest rectangle holding the pixels of exactly this colour; blended edge pixels do
// not count. Right and bottom lie one past the last pixel, hence the + 1. With no match the box
// stays inverted, left at the canvas width and right at 0, which callers can detect as left >=
// right.
RECT inkBox(const MemoryCanvas& canvas, COLORREF ink) {
    RECT box{canvas.width(), canvas.height(), 0, 0};
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.at(x, y) != ink) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

TEST(FlatButtonPaintTest, OnePixelFrameTopLeftThenBottomRightAroundTheFace) {
    MemoryCanvas canvas(kWidth, kHeight, kMarker);
    // An empty caption keeps text pixels out of the face, so the counts below can be exact.
    gui::paintFlatButton(canvas.dc(), kWidth, kHeight,
                         FlatButtonLook{kTopLeft, kBottomRight, kFace, 0}, L"", nullptr,
                         gui::clBlack);
    // Top row and left column, except the corners that the bottom and right edges take.
    EXPECT_EQ(canvas.count(kTopLeft, 0, 0, kWidth - 1, 1), kWidth - 1);
    EXPECT_EQ(canvas.count(kTopLeft, 0, 0, 1, kHeight - 1), kHeight - 1);
    EXPECT_EQ(canvas.count(kBottomRight, 0, kHeight - 1, kWidth, kHeight), kWidth);
    EXPECT_EQ(canvas.count(kBottomRight, kWidth - 1, 0, kWidth, kHeight), kHeight);
    // The top row gives 96 pixels and the left column another 23, without its two corners: 119 in
    // all. A larger count would mean that this colour strayed beyond its two edges.
    EXPECT_EQ(canvas.count(kTopLeft, 0, 0, kWidth, kHeight), kWidth - 1 + kHeight - 2);
    EXPECT_EQ(canvas.count(kFace, 1, 1, kWidth - 1, kHeight - 1), (kWidth - 2) * (kHeight - 2));
    EXPECT_EQ(canvas.count(kMarker, 0, 0, kWidth, kHeight), 0);
}

TEST(FlatButtonPaintTest, CaptionIsCentredAndMovesOnePixelRightAndDownWhenPressed) {
    const win32::FontHandle font = gui::createFont({});
    MemoryCanvas idle(kWidth, kHeight, kMarker);
    gui::paintFlatButton(idle.dc(), kWidth, kHeight, {kTopLeft, kBottomRight, kFace, 0},
                         L"I ACCEPT", font.get(), gui::clBlack);
    MemoryCanvas pressed(kWidth, kHeight, kMarker);
    gui::paintFlatButton(pressed.dc(), kWidth, kHeight, {kTopLeft, kBottomRight, kFace, 1},
                         L"I ACCEPT", font.get(), gui::clBlack);

    const RECT idleBox = inkBox(idle, kText);
    const RECT pressedBox = inkBox(pressed, kText);
    // Without this check two empty boxes would be compared, and the failures below would not say
    // why.
    ASSERT_LT(idleBox.left, idleBox.right) << "no caption drawn";
    EXPECT_EQ(pressedBox.left, idleBox.left + 1);
    EXPECT_EQ(pressedBox.top, idleBox.top + 1);
    EXPECT_EQ(pressedBox.right, idleBox.right + 1);
    EXPECT_EQ(pressedBox.bottom, idleBox.bottom + 1);
    // Centred on one line: the text's advance width (not its ink) splits the room evenly.
    HGDIOBJ old = SelectObject(idle.dc(), font.get());
    // GetTextExtentPoint32W measures with the font selected into the device context, so the
    // caption's font is selected first and the former object is put back afterwards. The 8 is the
    // number of characters in the caption.
    SIZE extent{};
    GetTextExtentPoint32W(idle.dc(), L"I ACCEPT", 8, &extent);
    SelectObject(idle.dc(), old);
    EXPECT_NEAR(idleBox.left, (kWidth - extent.cx) / 2, 1);
    // Top plus bottom is twice the vertical centre, so the tolerance of 4 allows the ink to lie 2
    // pixels off the middle.
    EXPECT_NEAR(idleBox.top + idleBox.bottom, kHeight, 4);
    EXPECT_LE(idleBox.bottom - idleBox.top, extent.cy);
}

TEST(FlatButtonPaintTest, AmpersandIsDrawnNotTakenAsAnAccelerator) {
    const win32::FontHandle font = gui::createFont({});
    MemoryCanvas plain(kWidth, kHeight, kMarker);
    gui::paintFlatButton(plain.dc(), kWidth, kHeight, {kTopLeft, kBottomRight, kFace, 0}, L"AB",
                         font.get(), gui::clBlack);
    MemoryCanvas ampersand(kWidth, kHeight, kMarker);
    gui::paintFlatButton(ampersand.dc(), kWidth, kHeight, {kTopLeft, kBottomRight, kFace, 0},
                         L"A&B", font.get(), gui::clBlack);
    const RECT plainBox = inkBox(plain, kText);
    const RECT ampersandBox = inkBox(ampersand, kText);
    // Taken as an accelerator mark, the "&" would vanish and both boxes would be about equally
    // wide. The 3 extra pixels keep a mere difference in spacing from passing.
    EXPECT_GT(ampersandBox.right - ampersandBox.left, plainBox.right - plainBox.left + 3);
}

}  // namespace
}  // namespace thankstest
