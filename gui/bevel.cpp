#include "gui/bevel.h"

#include "gui/solid_fill.h"
#include "win32/scoped.h"

namespace gui {

void paintBevelBox(HDC dc, int width, int height, TBevelStyle style) {
    if (width <= 0 || height <= 0) return;
    const TColor topLeft = style == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor bottomRight = style == bsLowered ? clBtnHighlight : clBtnShadow;
    fillFrame(dc, width, height, topLeft, bottomRight);
}

void TBevel::setStyle(TBevelStyle style) {
    style_ = style;
    invalidate();
}

void TBevel::handleCreated() {
    // The window is cut to the frame ring, so the inside shows what lies below.
    const int width = bounds_.width;
    const int height = bounds_.height;
    win32::RegionHandle ring(CreateRectRgn(0, 0, width, height));
    const win32::RegionHandle inside(CreateRectRgn(1, 1, width - 1, height - 1));
    if (width > 2 && height > 2) CombineRgn(ring.get(), ring.get(), inside.get(), RGN_DIFF);
    // The window owns the region once it has taken it.
    if (SetWindowRgn(Handle(), ring.get(), FALSE) != 0) ring.release();
}

void TBevel::paint(HDC dc) {
    paintBevelBox(dc, bounds_.width, bounds_.height, style_);
}

}  // namespace gui
