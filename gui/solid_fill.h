#pragma once
// Filling a rectangle with one of the layer's colours, as the controls that draw themselves
// paint their frames and faces.

#include "gui/color.h"
#include "win32/windows_api.h"

namespace gui {

void fillRect(HDC dc, const RECT& rect, TColor color);

}  // namespace gui
