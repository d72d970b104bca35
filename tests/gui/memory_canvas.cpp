/*
 * Creates a top-down 32-bit bitmap, selects it into a memory device context and fills it with one
 * colour, so that drawing done through the context can be read back as pixels. The constructor
 * keeps the bitmap's bit pointer, which at() reads directly and count() reads through at(). GDI
 * may batch drawing, so it is flushed before the bits are read.
 */
#include "memory_canvas.h"

#include <stdexcept>

namespace thankstest {

MemoryCanvas::MemoryCanvas(int width, int height, COLORREF background)
    : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc_ == nullptr || bitmap_ == nullptr) throw std::runtime_error("no memory canvas");
    bits_ = static_cast<const std::uint32_t*>(bits);
    oldBitmap_ = SelectObject(dc_, bitmap_);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
    GdiFlush();
}

MemoryCanvas::~MemoryCanvas() {
    // A bitmap cannot be deleted while selected into a context, so the old one goes back first.
    SelectObject(dc_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

COLORREF MemoryCanvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("outside canvas");
    GdiFlush();
    const std::uint32_t pixel = bits_[static_cast<std::size_t>(y) * width_ + x];  // 0x00RRGGBB
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Right and bottom are exclusive. A rectangle reaching outside the canvas throws from at().
int MemoryCanvas::count(COLORREF color, int left, int top, int right, int bottom) const {
    int found = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (at(x, y) == color) ++found;
        }
    }
    return found;
}

}  // namespace thankstest
