/*
 * Derives a form's scale factor from two text heights and applies such factors to lengths in
 * integer arithmetic.
 */
#include "gui/scaling.h"

#include <cstdlib>

namespace gui {

int scaleLength(int value, int numerator, int denominator) {
    if (denominator == 0) return value;
    // Widened first, so the product of two ints cannot overflow.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = std::llabs(denominator) / 2;
    // Round half away from zero, matching MulDiv.
    const bool negative = (product < 0) != (denominator < 0);
    // 5 * 3 / 2: (15 + 1) / 2 = 8, and -5 gives -8.
    const long long magnitude = (std::llabs(product) + half) / std::llabs(denominator);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

Scaling layoutScaling(int screenPixelsPerInch, int designPixelsPerInch, int measuredTextHeight,
                      int designTextHeight) {
    // Equal densities give the identity even when the text heights differ.
    if (screenPixelsPerInch == designPixelsPerInch || measuredTextHeight == designTextHeight ||
        measuredTextHeight <= 0 || designTextHeight <= 0) {
        return {};
    }
    return {measuredTextHeight, designTextHeight};
}

}  // namespace gui
