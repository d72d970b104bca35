#pragma once
// The question bank file name of a level: "dane" + level text + ".dat", in the folder the
// operations are told to work in, or in the working directory.

#include <cstddef>
#include <string>
#include <string_view>

#include "bank/base/bank_path.h"

namespace bank {

// Longest name, in characters (UTF-16 code units, as Windows counts them), that is used.
inline constexpr std::size_t kMaxFileNameLength = 259;

// Forms the name from a UTF-8 level text, used verbatim. The level text comes from an
// editable field, so a text that would name a file anywhere else than the working directory
// is refused with EInOutError(io_code::kInvalidName) before any file is opened: a path
// separator ('\\' or '/'), a drive or stream designator (':'), or a NUL, which would end the
// name early. A name longer than kMaxFileNameLength is refused the same way instead of being
// cut, since a cut name would lose its ".dat" and name another file.
std::string levelFileName(std::string_view levelText);

// The length of a UTF-8 name in UTF-16 code units; a byte that starts no valid sequence
// counts as one.
std::size_t fileNameLength(std::string_view utf8Name);

}  // namespace bank
