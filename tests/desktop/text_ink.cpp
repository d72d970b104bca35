/*
 * Reduces text to a mask of pixels that are not background, so that a text on screen can be
 * compared with one drawn in memory. inkOnScreen and inkOfText each build a mask row by row and
 * hand it to cutToBox, which drops the empty margins. The position in the area is lost with them,
 * so inkDifference compares shape alone, wherever the text stood.
 */
#include "desktop/text_ink.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "win32/scoped.h"

namespace desktoptest {

namespace {

// The box of the set pixels of a width x height mask, and the mask cut to it.
Ink cutToBox(int width, int height, const std::vector<bool>& set) {
    // The edges start inside out, so the first set pixel moves all four. Pixels at (2, 1) and (4,
    // 3) give left 2, right 4, top 1, bottom 3: a box of 3 x 3.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!set[static_cast<std::size_t>(y * width + x)]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Ink ink;
    // Still -1 only when no pixel was set; the ink is then 0 x 0 with an empty mask.
    if (right < 0) return ink;
    ink.width = right - left + 1;
    ink.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            ink.set.push_back(set[static_cast<std::size_t>(y * width + x)]);
        }
    }
    return ink;
}

}  // namespace

int Ink::count() const {
    return static_cast<int>(std::count(set.begin(), set.end(), true));
}

// An area that reaches outside the screenshot throws from Screenshot::at.
Ink inkOnScreen(const Screenshot& shot, const RECT& area, Rgb background) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    std::vector<bool> set;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) set.push_back(shot.at(area.left + x, area.top + y) != background);
    }
    return cutToBox(width, height, set);
}

Ink inkOfText(HFONT font, const std::wstring& text, UINT format, SIZE area, Rgb colour,
              Rgb background) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = area.cx;
    info.bmiHeader.biHeight = -area.cy;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // No device context is needed here, because DIB_RGB_COLORS takes no palette from one.
    const win32::BitmapHandle bitmap(
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) throw std::runtime_error("cannot make a bitmap to draw in");
    const win32::MemoryDC dc;
    const win32::Selection selectedBitmap(dc.get(), bitmap.get());
    const win32::Selection selectedFont(dc.get(), font);
    const win32::BrushHandle brush(
        CreateSolidBrush(RGB(background.red, background.green, background.blue)));
    RECT rect{0, 0, area.cx, area.cy};
    // The whole bitmap must hold the background colour before the text is drawn, or untouched
    // pixels would count as ink.
    FillRect(dc.get(), &rect, brush.get());
    SetTextColor(dc.get(), RGB(colour.red, colour.green, colour.blue));
    // In opaque mode the text's own background colour would be painted behind the letters and be
    // taken for ink.
    SetBkMode(dc.get(), TRANSPARENT);
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &rect, format);
    // Batched drawing has to reach the bitmap before its memory is read below.
    GdiFlush();

    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    std::vector<bool> set;
    for (int i = 0; i < area.cx * area.cy; ++i) {
        const std::uint8_t* p = pixels + static_cast<std::size_t>(i) * 4;  // blue, green, red
        set.push_back(Rgb{p[2], p[1], p[0]} != background);
    }
    return cutToBox(area.cx, area.cy, set);
}

std::string inkDifference(const Ink& shown, const Ink& expected) {
    // Without this, two empty inks would be equal and a comparison of nothing would pass.
    if (expected.count() == 0) return "the expected text draws nothing";
    // Equal sizes also mean masks of equal length, which the loop below needs to index both with
    // one counter.
    if (shown.width != expected.width || shown.height != expected.height) {
        return "the text covers " + std::to_string(shown.width) + "x" +
               std::to_string(shown.height) + " pixels, drawn whole it covers " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    }
    int differing = 0;
    for (std::size_t i = 0; i < shown.set.size(); ++i) differing += shown.set[i] != expected.set[i];
    if (differing == 0) return {};
    // Missing and surplus pixels both count, so the first number can be greater than the second.
    return std::to_string(differing) + " of its " + std::to_string(expected.count()) +
           " pixels differ from the text drawn whole";
}

}  // namespace desktoptest
