/*
 * Turns a TColor into a COLORREF: clBtnFace, 0x8000000F, asks GetSysColor for index 15.
 */
#include "gui/color.h"

#include "win32/windows_api.h"

namespace gui {

std::uint32_t colorToRgb(TColor color) {
    if ((color & clSystemColor) != 0) return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0xFFFFFF;
}

}  // namespace gui
