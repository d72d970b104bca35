#pragma once
// The banner picture (banner.gif) as the offer window's definition stores it: a 32-bit
// little-endian byte count followed by the GIF file. Embedded when the program is built.

#include <cstddef>
#include <span>

namespace thanks {

std::span<const std::byte> bannerImage();

}  // namespace thanks
