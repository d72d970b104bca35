// Any bytes as UTF-8, and the same bytes as UTF-16 code units: the exact form accepts exactly
// well-formed UTF-8 and gives it back unchanged; the lenient forms always give well-formed text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "utf8_check.h"
#include "win32/utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view utf8(reinterpret_cast<const char*>(data), size);
    const bool wellFormed = fuzz::utf8CodePoints(utf8).has_value();

    const std::optional<std::wstring> exact = win32::toWideExact(utf8);
    FUZZ_CHECK(exact.has_value() == wellFormed);
    const std::wstring lenient = win32::toWide(utf8);
    if (exact) {
        FUZZ_CHECK(*exact == lenient);
        FUZZ_CHECK(win32::toUtf8(*exact) == utf8);
    }
    FUZZ_CHECK(fuzz::utf8CodePoints(win32::toUtf8(lenient)).has_value());

    std::wstring units;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        units.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
    }
    const std::string back = win32::toUtf8(units);
    FUZZ_CHECK(fuzz::utf8CodePoints(back).has_value());
    // Well-formed UTF-8 always crosses back exactly.
    FUZZ_CHECK(win32::toWideExact(back).has_value());
    return 0;
}
