#pragma once
// TColor: an RGB value 0x00BBGGRR, or a system colour (clSystemColor plus the system colour
// index), as form definitions write colours.

#include <cstdint>

namespace gui {

using TColor = std::uint32_t;

inline constexpr TColor clSystemColor = 0x80000000u;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = clSystemColor | 8;      // COLOR_WINDOWTEXT
inline constexpr TColor clHighlight = clSystemColor | 13;      // COLOR_HIGHLIGHT
inline constexpr TColor clHighlightText = clSystemColor | 14;  // COLOR_HIGHLIGHTTEXT
inline constexpr TColor clBtnFace = clSystemColor | 15;        // COLOR_BTNFACE
inline constexpr TColor clBtnShadow = clSystemColor | 16;      // COLOR_BTNSHADOW
inline constexpr TColor clBtnText = clSystemColor | 18;        // COLOR_BTNTEXT
inline constexpr TColor clBtnHighlight = clSystemColor | 20;   // COLOR_BTNHIGHLIGHT

// The RGB value (COLORREF) that a colour shows as now.
std::uint32_t colorToRgb(TColor color);

}  // namespace gui
