/*
 * Paints solid rectangles, creating a brush for each call, and builds one-pixel frames from four
 * of them.
 */
#include "gui/solid_fill.h"

#include "win32/scoped.h"

namespace gui {

void fillRect(HDC dc, const RECT& rect, TColor color) {
    const win32::BrushHandle brush(CreateSolidBrush(colorToRgb(color)));
    FillRect(dc, &rect, brush.get());
}

void fillFrame(HDC dc, int width, int height, TColor topLeft, TColor bottomRight) {
    fillRect(dc, {0, 0, width, 1}, topLeft);
    fillRect(dc, {0, 0, 1, height}, topLeft);
    // In a 10 by 5 frame, (0, 4) and (9, 0) end in bottomRight.
    fillRect(dc, {0, height - 1, width, height}, bottomRight);
    fillRect(dc, {width - 1, 0, width, height}, bottomRight);
}

}  // namespace gui
