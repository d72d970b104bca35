/*
 * Reads an icon file by its offsets: the directory, its entries, and for each entry the bitmap at
 * its imageOffset. Every range is copied out through slice, which checks it against the file, so a
 * wrong size or offset ends in an exception. readBitmap stores palette, colour rows and mask, and
 * the pixel methods later work on those stored bytes.
 */
#include "ico_reader.h"

#include <stdexcept>
#include <string>

namespace art {
namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;

std::size_t rowBytes(int width, int bitsPerPixel) {
    // Rounds a row up to whole 32-bit words: 32 pixels take 16 bytes at 4 bits and 4 bytes at 1
    // bit, while 33 pixels at 1 bit take 8.
    return static_cast<std::size_t>((width * bitsPerPixel + 31) / 32 * 4);
}

Bytes slice(const Bytes& file, std::size_t at, std::size_t count) {
    // Testing at first keeps the subtraction from wrapping.
    if (at > file.size() || file.size() - at < count) {
        throw std::runtime_error("icon file cut short: " + std::to_string(count) +
                                 " bytes wanted at " + std::to_string(at));
    }
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at),
                 file.begin() + static_cast<std::ptrdiff_t>(at + count));
}

void readBitmap(const Bytes& file, IcoImage& image) {
    const Bytes header = slice(file, image.imageOffset, 40);
    image.headerSize = readU32(header, 0);
    image.bitmapWidth = static_cast<std::int32_t>(readU32(header, 4));
    image.bitmapHeight = static_cast<std::int32_t>(readU32(header, 8));
    image.bitmapPlanes = readU16(header, 12);
    image.bitmapBitCount = readU16(header, 14);
    image.compression = readU32(header, 16);
    image.coloursUsed = readU32(header, 32);
    if (image.bitmapWidth <= 0 || image.bitmapHeight <= 0 || image.bitmapBitCount == 0 ||
        image.bitmapBitCount > 8) {
        return;  // no palette image: the tests reject it by its header fields
    }
    // The stored height covers colour bitmap and mask: 64 means 32 rows of each.
    const int rows = image.bitmapHeight / 2;
    std::size_t at = image.imageOffset + image.headerSize;
    // Zero colours used means the full palette, 1 << 4 = 16 entries for 4 bits.
    const std::size_t entries =
        image.coloursUsed != 0 ? image.coloursUsed : std::size_t{1} << image.bitmapBitCount;
    const Bytes palette = slice(file, at, entries * 4);
    for (std::size_t i = 0; i < entries; ++i) {
        // Turns the stored blue, green, red into red, green, blue and drops the fourth byte.
        image.palette.push_back({palette[i * 4 + 2], palette[i * 4 + 1], palette[i * 4]});
    }
    at += palette.size();
    const std::size_t colourSize = rowBytes(image.bitmapWidth, image.bitmapBitCount) * rows;
    image.colourBits = slice(file, at, colourSize);
    at += colourSize;
    image.maskBits = slice(file, at, rowBytes(image.bitmapWidth, 1) * rows);
}

}  // namespace

int IcoImage::colourIndex(int x, int y) const {
    const int rows = bitmapHeight / 2;
    // The bottom row is stored first: with 32 rows, y = 0 is stored row 31, at byte 31 * 16 = 496.
    const std::size_t row = static_cast<std::size_t>(rows - 1 - y) * rowBytes(bitmapWidth, 4);
    const std::uint8_t pair = colourBits.at(row + static_cast<std::size_t>(x / 2));
    // Two pixels share a byte, the left one in the high half.
    return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

bool IcoImage::transparent(int x, int y) const {
    const int rows = bitmapHeight / 2;
    const std::size_t row = static_cast<std::size_t>(rows - 1 - y) * rowBytes(bitmapWidth, 1);
    // The leftmost pixel is the top bit: x = 10 is bit 5 of byte 1.
    return (maskBits.at(row + static_cast<std::size_t>(x / 8)) >> (7 - x % 8)) & 1;
}

IcoFile readIco(const Bytes& file) {
    IcoFile ico;
    ico.fileSize = file.size();
    const Bytes directory = slice(file, 0, kDirectorySize);
    ico.reserved = readU16(directory, 0);
    ico.type = readU16(directory, 2);
    const std::uint16_t count = readU16(directory, 4);
    for (std::uint16_t i = 0; i < count; ++i) {
        // Entries follow the directory header directly: the first is at byte 6, a second at 22.
        const Bytes entry = slice(file, kDirectorySize + i * kEntrySize, kEntrySize);
        IcoImage image;
        image.width = entry[0];
        image.height = entry[1];
        image.colourCount = entry[2];
        image.reserved = entry[3];
        image.planes = readU16(entry, 4);
        image.bitCount = readU16(entry, 6);
        image.bytesInRes = readU32(entry, 8);
        image.imageOffset = readU32(entry, 12);
        readBitmap(file, image);
        ico.images.push_back(std::move(image));
    }
    return ico;
}

}  // namespace art
