# Writes a C++ source that defines thanks::bannerImage() as the bytes of INPUT behind their
# 32-bit little-endian count.   cmake -DINPUT=<gif> -DOUTPUT=<cpp> -P banner_image.cmake
file(SIZE "${INPUT}" size)
file(READ "${INPUT}" hex HEX)

set(count "")
foreach(shift 0 8 16 24)
    math(EXPR byte "(${size} >> ${shift}) & 255" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND count "std::byte{${byte}}, ")
endforeach()

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "std::byte{0x\\1}, " bytes "${hex}")
# Sixteen bytes a line keeps the generated file readable in a diff tool.
string(REGEX REPLACE "((std::byte\\{0x..\\}, ){16})" "\\1\n    " bytes "${bytes}")

file(WRITE "${OUTPUT}.tmp" "// Generated from banner.gif by banner_image.cmake; do not edit.
#include \"thanks/banner_image.h\"

namespace {

constexpr std::byte kBannerImage[] = {
    ${count}
    ${bytes}
};

}  // namespace

namespace thanks {

std::span<const std::byte> bannerImage() { return kBannerImage; }

}  // namespace thanks
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
