#pragma once
// A test-only reader of an .ico file: the directory, and for each image its bitmap header,
// palette, colour bits and AND mask, with pixel access for 4-bit images.

#include <cstdint>
#include <vector>

#include "art_files.h"

namespace art {

struct IcoImage {
    // The directory entry.
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint8_t colourCount = 0;
    std::uint8_t reserved = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t bytesInRes = 0;
    std::uint32_t imageOffset = 0;
    // The BITMAPINFOHEADER at imageOffset.
    std::uint32_t headerSize = 0;
    std::int32_t bitmapWidth = 0;
    std::int32_t bitmapHeight = 0;  // the colour bitmap and the mask together
    std::uint16_t bitmapPlanes = 0;
    std::uint16_t bitmapBitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<Rgb> palette;  // stored as blue, green, red, reserved
    Bytes colourBits;          // rows bottom up, each padded to 4 bytes
    Bytes maskBits;

    // Pixels counted from the top left, as the picture is seen; 4-bit images only.
    int colourIndex(int x, int y) const;
    bool transparent(int x, int y) const;
};

struct IcoFile {
    std::uint16_t reserved = 0;
    std::uint16_t type = 0;  // 1 for icons
    std::vector<IcoImage> images;
    std::size_t fileSize = 0;
};

// Throws std::runtime_error when the file is shorter than its own fields say.
IcoFile readIco(const Bytes& file);

}  // namespace art
