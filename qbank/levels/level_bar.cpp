#include "qbank/levels/level_bar.h"

#include <algorithm>

namespace qbank {
namespace {

// count / scale of the width, rounded to the nearest cell.
std::size_t cells(std::uint64_t count, std::uint64_t scale) {
    const std::uint64_t width = kLevelBarWidth;
    // No overflow: a count is a file's records, far below 2^64 / 16.
    return static_cast<std::size_t>((count * width * 2 + scale) / (scale * 2));
}

}  // namespace

std::string levelBar(std::uint64_t available, std::uint64_t used, std::uint64_t scale,
                     const BarGlyphs& glyphs) {
    const std::uint64_t records = available + used;
    scale = std::max(scale, records);
    std::size_t total = records == 0 ? 0 : std::max<std::size_t>(1, cells(records, scale));
    std::size_t full = available == 0 ? 0 : std::max<std::size_t>(1, cells(available, scale));
    if (used != 0 && total >= 2) {
        full = std::min(full, total - 1);  // a used question is never hidden either
    }
    full = std::min(full, total);
    if (used != 0 && total == 1 && available != 0) {
        total = 2;  // one of each kind, however small the level
    }
    std::string bar;
    for (std::size_t i = 0; i < total; ++i) {
        bar += i < full ? glyphs.available : glyphs.used;
    }
    return bar + std::string(kLevelBarWidth - total, ' ');
}

}  // namespace qbank
