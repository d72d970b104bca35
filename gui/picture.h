#pragma once
// A decoded picture: opaque pixels in rows from the top, decoded by the system's imaging
// component (WIC), and the stored form in which form definitions carry a picture.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gui/window_placement.h"
#include "win32/windows_api.h"

namespace gui {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, width * height, rows from the top

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The file inside a stored picture: a 32-bit little-endian byte count followed by exactly
// that many bytes. Throws std::runtime_error when the count does not match.
std::span<const std::byte> storedPictureFile(std::span<const std::byte> stored);

// The first frame of a GIF file, every pixel drawn opaque in its palette colour (the
// transparent index included). Throws std::runtime_error when it cannot be decoded.
Picture decodeGifFirstFrame(std::span<const std::byte> gif);

// The logical screen size of a GIF file, read from its header. Throws std::runtime_error
// when the file is too short to have one.
Size gifScreenSize(std::span<const std::byte> gif);

// The picture scaled to width by height with the imaging component's high-quality filter.
// Throws std::runtime_error when it cannot be scaled.
Picture scaledPicture(const Picture& picture, int width, int height);

// Draws the picture at its own size with its top left corner at (x, y).
void drawPicture(HDC dc, const Picture& picture, int x, int y);

}  // namespace gui
