#pragma once
// A test-only decoder of GIF's variable-width LZW data, strict about everything an encoder
// can get wrong: the code width growth, clear codes, codes not yet in the table, the end code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "art_files.h"

namespace art {

struct LzwResult {
    std::vector<std::uint8_t> indices;
    bool endCodeSeen = false;
    std::size_t bitsRead = 0;  // up to and including the end code
    std::string error;         // empty when the data decoded cleanly
};

LzwResult decodeLzw(int minCodeSize, const Bytes& data);

}  // namespace art
