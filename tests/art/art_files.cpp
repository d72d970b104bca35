/*
 * Loads files of the source tree whole into memory and picks little-endian numbers out of the
 * bytes, the 32-bit read being made of two 16-bit ones.
 */
#include "art_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace art {

std::string sourcePath(const std::string& relative) {
    return std::string(ART_SOURCE_DIR) + "/" + relative;
}

Bytes readSourceFile(const std::string& relative) {
    const std::string path = sourcePath(relative);
    // Binary mode keeps Windows from translating line ends inside a picture.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        throw std::runtime_error("cannot read " + path);
    }
    return bytes;
}

std::uint16_t readU16(const Bytes& bytes, std::size_t at) {
    // The low byte comes first: 0x8E, 0x01 gives 0x018E = 398.
    return static_cast<std::uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

std::uint32_t readU32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(readU16(bytes, at)) |
           (static_cast<std::uint32_t>(readU16(bytes, at + 2)) << 16);
}

}  // namespace art
