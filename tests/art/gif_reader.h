#pragma once
// A test-only reader of a GIF stream's blocks: it keeps every field as it is stored so the
// tests can check the layout, and leaves the image data compressed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "art_files.h"

namespace art {

struct GifExtension {
    std::uint8_t label = 0;     // 0xF9 graphic control, 0xFE comment, 0xFF application, ...
    std::vector<Bytes> blocks;  // its data sub-blocks, in order
};

struct GifImage {
    std::uint16_t left = 0;
    std::uint16_t top = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t packed = 0;  // local table flag, interlace flag, sort flag, local table size
    Bytes localTable;
    std::uint8_t minCodeSize = 0;
    Bytes data;  // the LZW data with the sub-block framing taken away
};

enum class GifBlock { kExtension, kImage };

struct GifFile {
    std::string signature;  // "GIF87a" or "GIF89a"
    std::uint16_t screenWidth = 0;
    std::uint16_t screenHeight = 0;
    std::uint8_t screenPacked = 0;  // global table flag, colour resolution, sort, table size
    std::uint8_t backgroundIndex = 0;
    std::uint8_t aspect = 0;
    Bytes globalTable;            // 3 bytes an entry
    std::vector<GifBlock> order;  // the blocks between the colour table and the trailer
    std::vector<GifExtension> extensions;
    std::vector<GifImage> images;
    std::size_t bytesAfterTrailer = 0;
};

// Throws std::runtime_error when the stream is cut short, has an unknown block or has no
// trailer.
GifFile readGif(const Bytes& stream);

}  // namespace art
