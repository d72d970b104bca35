/*
 * Builds a level's file name, refusing forbidden characters first and then a result that is too
 * long, measured in UTF-16 units.
 */
#include "bank/base/level_file_name.h"

#include <cstdint>

#include "bank/base/in_out_error.h"

namespace bank {

std::size_t fileNameLength(std::string_view utf8Name) {
    std::size_t units = 0;
    for (const char c : utf8Name) {
        const auto byte = static_cast<std::uint8_t>(c);
        if ((byte & 0xC0) == 0x80) {
            continue;  // continuation byte: counted with its lead byte
        }
        // For example, the bytes F0 9F 98 80 count 2 for the lead byte and nothing for the other
        // three.
        units += (byte >= 0xF0 && byte <= 0xF4) ? 2 : 1;  // four-byte sequences: a surrogate pair
    }
    return units;
}

std::string levelFileName(std::string_view levelText) {
    // The explicit length 4 keeps the NUL in the searched set; without it the view would end
    // before it.
    if (levelText.find_first_of(std::string_view("\\/:\0", 4)) != std::string_view::npos) {
        throw EInOutError(io_code::kInvalidName);
    }
    std::string name;
    name.reserve(levelText.size() + 8);
    name.append("dane").append(levelText).append(".dat");
    if (fileNameLength(name) > kMaxFileNameLength) {
        throw EInOutError(io_code::kInvalidName);
    }
    return name;
}

}  // namespace bank
