#pragma once
// Text from a system call that fills a buffer of the caller's: asked with a buffer too
// small, such a call says the size it needs, or (GetModuleFileNameW) fills the buffer and
// cuts the text short; the buffer then grows and the call is made again.

#include <cstddef>
#include <string>

#include "win32/windows_api.h"

namespace win32 {

// fill(buffer, capacity) returns the length written without the final null when the text
// fits, a number no smaller than capacity when it does not, and 0 on failure. Empty on
// failure and on a text longer than any Windows path or variable.
template <class Fill>
std::wstring filledText(Fill fill, std::size_t capacity = MAX_PATH) {
    constexpr std::size_t kLongest = 1 << 16;
    std::wstring text(capacity, L'\0');
    while (text.size() <= kLongest) {
        const auto result =
            static_cast<std::size_t>(fill(text.data(), static_cast<DWORD>(text.size())));
        if (result == 0) return {};
        if (result < text.size()) {
            text.resize(result);
            return text;
        }
        // The size asked for, or twice the size for a call that only cuts short. It may
        // grow again between the calls (another thread sets the variable): asked again.
        text.resize(result > text.size() ? result : text.size() * 2);
    }
    return {};
}

}  // namespace win32
