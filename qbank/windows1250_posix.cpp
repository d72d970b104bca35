// POSIX: Windows-1250 to UTF-8 through iconv.
#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "qbank/windows1250.h"

namespace qbank {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor, closed at the end of its scope.
class Converter {
public:
    Converter() : descriptor_(::iconv_open("UTF-8", "WINDOWS-1250")) {
        if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("this system cannot convert Windows-1250 text");
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() { ::iconv_close(descriptor_); }

    // Appends the UTF-8 form of one byte; false for a byte the code page leaves undefined.
    bool appendByte(char byte, std::string& out) {
        char input[1] = {byte};
        char output[8];
        char* in = input;
        std::size_t inLeft = 1;
        char* outPointer = output;
        std::size_t outLeft = sizeof output;
        if (::iconv(descriptor_, &in, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
            ::iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
            return false;
        }
        out.append(output, static_cast<std::size_t>(outPointer - output));
        return true;
    }

private:
    iconv_t descriptor_;
};

}  // namespace

std::string utf8FromWindows1250(std::string_view bytes) {
    Converter converter;
    std::string text;
    text.reserve(bytes.size() * 2);
    // Byte by byte, since a single-byte code page has no sequences to keep together and an
    // undefined byte must not end the conversion.
    for (const char byte : bytes) {
        if (!converter.appendByte(byte, text)) {
            text.append(kReplacement);
        }
    }
    return text;
}

}  // namespace qbank
