// Any level text: the name is refused or is "dane" + the text + ".dat", short enough, and
// holds nothing that would lead out of the bank's folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bank/base/in_out_error.h"
#include "bank/base/level_file_name.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string name;
    try {
        name = bank::levelFileName(text);
    } catch (const bank::EInOutError& error) {
        FUZZ_CHECK(error.code() == bank::io_code::kInvalidName);
        return 0;
    }
    FUZZ_CHECK(name.size() == text.size() + 8);
    FUZZ_CHECK(name.starts_with("dane") && name.ends_with(".dat"));
    FUZZ_CHECK(name.substr(4, text.size()) == text);
    FUZZ_CHECK(name.find_first_of(std::string_view("\\/:\0", 4)) == std::string::npos);
    FUZZ_CHECK(bank::fileNameLength(name) <= bank::kMaxFileNameLength);
    return 0;
}
