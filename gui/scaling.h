#pragma once
// The pure arithmetic of scaling a form's design lengths (positions, sizes, font heights)
// from the density it was designed at to the screen's.

namespace gui {

// value * numerator / denominator, rounded to nearest as MulDiv does.
int scaleLength(int value, int numerator, int denominator);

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
