#pragma once
// PrizeLevels: the fifteen prize amounts of the quiz in ascending order; the decimal text of
// each is the level text of its question bank file.

#include <array>
#include <cstdint>

namespace bank {

inline constexpr std::array<std::uint32_t, 15> PrizeLevels{100,   200,    300,    500,    1000,
                                                           2000,  4000,   8000,   16000,  32000,
                                                           64000, 125000, 250000, 500000, 1000000};

}  // namespace bank
