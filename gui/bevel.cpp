#include "gui/bevel.h"

#include <stdexcept>

#include "gui/gdi_object.h"

namespace gui {

namespace {

void fillRect(HDC dc, const RECT& rect, TColor color) {
    BrushHandle brush(CreateSolidBrush(colorToRgb(color)));
    FillRect(dc, &rect, brush.get());
}

}  // namespace

void paintBevelBox(HDC dc, int width, int height, TBevelStyle style) {
    if (width <= 0 || height <= 0) return;
    const TColor topLeft = style == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor bottomRight = style == bsLowered ? clBtnHighlight : clBtnShadow;
    // Top and left first; bottom and right take the corners they share.
    fillRect(dc, {0, 0, width, 1}, topLeft);
    fillRect(dc, {0, 0, 1, height}, topLeft);
    fillRect(dc, {0, height - 1, width, height}, bottomRight);
    fillRect(dc, {width - 1, 0, width, height}, bottomRight);
}

void TBevel::setProperty(std::string_view name, const PropertyValue& value) {
    if (name != "Style") {
        TGraphicControl::setProperty(name, value);
        return;
    }
    const auto* ordinal = std::get_if<std::int64_t>(&value);
    if (ordinal == nullptr || (*ordinal != bsLowered && *ordinal != bsRaised)) {
        throw std::invalid_argument("Style: not a bevel style");
    }
    style_ = static_cast<TBevelStyle>(*ordinal);
    invalidate();
}

void TBevel::handleCreated() {
    // The window is cut to the frame ring, so the inside shows what lies below.
    const int width = bounds_.width;
    const int height = bounds_.height;
    HRGN ring = CreateRectRgn(0, 0, width, height);
    HRGN inside = CreateRectRgn(1, 1, width - 1, height - 1);
    if (width > 2 && height > 2) CombineRgn(ring, ring, inside, RGN_DIFF);
    DeleteObject(inside);
    // The window owns the region from now on.
    if (SetWindowRgn(handle_, ring, FALSE) == 0) DeleteObject(ring);
}

void TBevel::paint(HDC dc) {
    paintBevelBox(dc, bounds_.width, bounds_.height, style_);
}

}  // namespace gui
