#include "gui/solid_fill.h"

#include "win32/scoped.h"

namespace gui {

void fillRect(HDC dc, const RECT& rect, TColor color) {
    const win32::BrushHandle brush(CreateSolidBrush(colorToRgb(color)));
    FillRect(dc, &rect, brush.get());
}

}  // namespace gui
