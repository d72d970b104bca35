#pragma once
// The pure arithmetic of placing a form: centring it on the desktop or the screen.

namespace gui {

struct Size {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

// Left = (area width - window width) / 2, Top likewise; halves truncate toward zero and a
// negative result becomes 0. windowSize is the outer size, frame included.
Point centredPosition(Size area, Size windowSize);

}  // namespace gui
