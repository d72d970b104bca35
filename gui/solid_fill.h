#pragma once
// Filling a rectangle or a frame with the layer's colours, as the controls that draw
// themselves paint their frames and faces.

#include "gui/color.h"
#include "win32/windows_api.h"

namespace gui {

void fillRect(HDC dc, const RECT& rect, TColor color);

// A one-pixel frame around (0, 0) to (width, height) in two colours: top and left first,
// bottom and right take the corners they share.
void fillFrame(HDC dc, int width, int height, TColor topLeft, TColor bottomRight);

}  // namespace gui
