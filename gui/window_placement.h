#pragma once
// The pure arithmetic of placing and scaling a form: centring on the desktop or screen and
// scaling a design length from 96 pixels per inch.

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

// value * numerator / denominator, rounded to nearest as MulDiv does.
int scaleLength(int value, int numerator, int denominator);

}  // namespace gui

namespace gui {

// A scale factor for design lengths; the identity at 96 pixels per inch.
struct Scaling {
    int numerator = 1;
    int denominator = 1;

    int apply(int value) const { return scaleLength(value, numerator, denominator); }
    bool isIdentity() const { return numerator == denominator; }
};

// The scaling rule for a form designed at designTextHeight: with the form font scaled to
// the screen, a measured text height other than the design's scales every length by
// measured / design; at the design density nothing is scaled.
Scaling layoutScaling(int screenPixelsPerInch, int designPixelsPerInch, int measuredTextHeight,
                      int designTextHeight);

}  // namespace gui
