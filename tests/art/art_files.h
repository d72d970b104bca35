#pragma once
// Where the committed pictures lie and how the tests read them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<std::uint8_t, 3>;  // red, green, blue

// A file of the source tree, given relative to its root ("thanks/banners/banner_96.gif").
std::string sourcePath(const std::string& relative);

// The whole file; throws std::runtime_error when it cannot be read.
Bytes readSourceFile(const std::string& relative);

// Little-endian fields, as GIF and ICO store them. The caller checks the bounds.
std::uint16_t readU16(const Bytes& bytes, std::size_t at);
std::uint32_t readU32(const Bytes& bytes, std::size_t at);

}  // namespace art
