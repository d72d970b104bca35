// Windows: Windows-1250 to UTF-8 through the system's code page 1250 and UTF-16.
#include <stdexcept>

#include "qbank/windows1250.h"
#include "win32/utf16.h"
#include "win32/windows_api.h"

namespace qbank {
namespace {

constexpr UINT kWindows1250 = 1250;

// Windows passes the code page's undefined bytes through as the C1 control of the same
// value; they are marked as undefined instead, as on every other platform.
bool isUndefinedByte(wchar_t converted) {
    return converted >= 0x80 && converted <= 0x9F;
}

}  // namespace

std::string utf8FromWindows1250(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int byteCount = static_cast<int>(bytes.size());
    std::wstring wide(bytes.size(), L'\0');
    if (MultiByteToWideChar(kWindows1250, 0, bytes.data(), byteCount, wide.data(), byteCount) !=
        byteCount) {
        throw std::runtime_error("this system cannot convert Windows-1250 text");
    }
    for (wchar_t& character : wide) {
        if (isUndefinedByte(character)) {
            character = 0xFFFD;
        }
    }
    return win32::toUtf8(wide);
}

}  // namespace qbank
