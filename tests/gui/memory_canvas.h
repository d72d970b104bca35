#pragma once
// A 32-bit bitmap in a memory device context: the controls paint into it and the tests read
// its pixels back.

#include <cstdint>

#include "gui/color.h"
#include "win32/windows_api.h"

namespace thankstest {

// A background colour that no control paints, so that a pixel still of it was left alone.
inline constexpr COLORREF kMarker = RGB(1, 2, 3);

class MemoryCanvas {
  public:
    // Filled with the background colour (an RGB value 0x00BBGGRR).
    MemoryCanvas(int width, int height, COLORREF background);
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel as an RGB value 0x00BBGGRR, comparable with colorToRgb.
    COLORREF at(int x, int y) const;
    int count(COLORREF color, int left, int top, int right, int bottom) const;

  private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    const std::uint32_t* bits_ = nullptr;
};

}  // namespace thankstest
