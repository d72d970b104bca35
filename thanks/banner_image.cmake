# Writes a C++ source that defines thanks::bannerImages(): each banner GIF behind its 32-bit
# little-endian byte count, with the density it was drawn for.
#   cmake -DDPIS="96;120" -DDIR=<folder of banner_<dpi>.gif> -DOUTPUT=<cpp> -P banner_image.cmake
set(arrays "")
set(rows "")
foreach(dpi IN LISTS DPIS)
    set(input "${DIR}/banner_${dpi}.gif")
    file(SIZE "${input}" size)
    file(READ "${input}" hex HEX)
    set(count "")
    foreach(shift 0 8 16 24)
        math(EXPR byte "(${size} >> ${shift}) & 255" OUTPUT_FORMAT HEXADECIMAL)
        string(APPEND count "std::byte{${byte}}, ")
    endforeach()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "std::byte{0x\\1}, " bytes "${hex}")
    # Sixteen bytes a line keeps the generated file readable in a diff tool.
    string(REGEX REPLACE "((std::byte\\{0x..\\}, ){16})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "constexpr std::byte kBanner${dpi}[] = {\n    ${count}\n    ${bytes}\n};\n\n")
    string(APPEND rows "    gui::DensityImage{${dpi}, kBanner${dpi}},\n")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Generated from the drawn banners by banner_image.cmake; do not edit.
#include \"thanks/banner_image.h\"

namespace {

${arrays}const gui::DensityImage kBanners[] = {
${rows}};

}  // namespace

namespace thanks {

std::span<const gui::DensityImage> bannerImages() { return kBanners; }

}  // namespace thanks
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
