# Writes a font file's bytes as a C++ array: cmake -DFONT=in.ttf -DOUTPUT=out.cpp -P this.
file(READ "${FONT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# 16 bytes a line.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.new"
"// Written by the build from ${NAME}; do not edit.
#include \"gui/own_face.h\"

namespace gui {

const unsigned char kOwnFaceBytes[${size}] = {
    ${bytes}
};
const std::size_t kOwnFaceSize = ${size};

}  // namespace gui
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
