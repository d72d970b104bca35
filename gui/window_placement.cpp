#include "gui/window_placement.h"

#include <algorithm>

namespace gui {

Point centredPosition(Size area, Size windowSize) {
    // Integer division in C++ truncates toward zero, as the rule asks.
    return {std::max(0, (area.width - windowSize.width) / 2),
            std::max(0, (area.height - windowSize.height) / 2)};
}

}  // namespace gui
