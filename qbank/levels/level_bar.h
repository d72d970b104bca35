#pragma once
// The bar that qbank status draws beside a level's counts: its available questions, then its
// used ones, to the scale of the largest level, so that both how full and how large a level
// is are seen at once.

#include <cstdint>
#include <string>

namespace qbank {

inline constexpr std::size_t kLevelBarWidth = 16;

struct BarGlyphs {
    std::string_view available;
    std::string_view used;
};
// Block characters for a console or a UTF-8 terminal; ASCII for the rest.
inline constexpr BarGlyphs kBlockGlyphs{"\u2588", "\u2591"};
inline constexpr BarGlyphs kAsciiGlyphs{"#", "."};

// `available` then `used` cells of kLevelBarWidth for the largest level (`scale` records),
// padded with blanks to that width. A count that is not 0 gets a cell at least, so that a
// level's last available question is never hidden by rounding.
std::string levelBar(std::uint64_t available, std::uint64_t used, std::uint64_t scale,
                     const BarGlyphs& glyphs);

}  // namespace qbank
