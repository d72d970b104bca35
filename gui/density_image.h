#pragma once
// A stored picture drawn for one screen density (dots per inch), as a form definition
// carries the larger drawings of a picture beside its 96-dpi one.

#include <cstddef>
#include <span>

namespace gui {

struct DensityImage {
    int pixelsPerInch = 96;
    std::span<const std::byte> stored;  // a 32-bit little-endian byte count and the file
};

}  // namespace gui
