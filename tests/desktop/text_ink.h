#pragma once
// A text's ink: the pixels of an area that differ from its background, cut to their box.
// Taken from the screen, or from a drawing made here with a font, so that a test can tell
// that a window shows a text whole, letter for letter, in the font it should.

#include <string>
#include <vector>

#include "desktop/screenshot.h"
#include "win32/windows_api.h"

namespace desktoptest {

struct Ink {
    int width = 0;
    int height = 0;
    std::vector<bool> set;  // row by row
    bool at(int x, int y) const { return set[static_cast<std::size_t>(y * width + x)]; }
    int count() const;
};

// The ink of the area of a screenshot (right and bottom excluded).
Ink inkOnScreen(const Screenshot& shot, const RECT& area, Rgb background);

// The ink of a text drawn with DrawTextW and that format into an area of that size.
Ink inkOfText(HFONT font, const std::wstring& text, UINT format, SIZE area, Rgb colour,
              Rgb background);

// What differs between two inks: empty when they are the same.
std::string inkDifference(const Ink& shown, const Ink& expected);

}  // namespace desktoptest
