// Any bytes of a question or answer text: the UTF-8 for the terminal is valid and holds one
// character per byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text_formats/windows1250.h"
#include "utf8_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = text_formats::utf8FromWindows1250(bytes);
    FUZZ_CHECK(fuzz::utf8CodePoints(text) == size);
    return 0;
}
