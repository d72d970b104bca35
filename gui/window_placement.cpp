#include "gui/window_placement.h"

#include <algorithm>
#include <cstdlib>

namespace gui {

Point centredPosition(Size area, Size windowSize) {
    // Integer division in C++ truncates toward zero, as the rule asks.
    return {std::max(0, (area.width - windowSize.width) / 2),
            std::max(0, (area.height - windowSize.height) / 2)};
}

int scaleLength(int value, int numerator, int denominator) {
    if (denominator == 0) return value;
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = std::llabs(denominator) / 2;
    // Round half away from zero, matching MulDiv.
    const bool negative = (product < 0) != (denominator < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(denominator);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace gui

namespace gui {

Scaling layoutScaling(int screenPixelsPerInch, int designPixelsPerInch, int measuredTextHeight,
                      int designTextHeight) {
    if (screenPixelsPerInch == designPixelsPerInch || measuredTextHeight == designTextHeight ||
        measuredTextHeight <= 0 || designTextHeight <= 0) {
        return {};
    }
    return {measuredTextHeight, designTextHeight};
}

}  // namespace gui
