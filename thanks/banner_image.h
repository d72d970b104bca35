#pragma once
// The banner pictures as the offer window's definition stores them: each a 32-bit
// little-endian byte count followed by the GIF file, drawn for the offer site when the
// program is built, for 96, 120, 144 and 192 dots per inch.

#include <cstddef>
#include <span>

#include "gui/density_image.h"

namespace thanks {

// Ascending by density; the first is the 96-dpi design.
std::span<const gui::DensityImage> bannerImages();

// The 96-dpi banner.
inline std::span<const std::byte> bannerImage() {
    return bannerImages().front().stored;
}

}  // namespace thanks
