#pragma once
// A text file's bytes as UTF-8, whatever spreadsheet programs save: UTF-8 (with or without a
// byte-order mark), UTF-16 with a byte-order mark ("Unicode text"), or, when the caller says
// so, Windows-1250 (a Polish "CSV" save). Bytes in memory only.

#include <cstddef>
#include <string>
#include <string_view>

namespace text_formats {

// What a file without a byte-order mark is taken to be.
enum class AssumedEncoding { Utf8, Windows1250 };

struct DecodedText {
    std::string utf8;  // without a byte-order mark; valid UTF-8 when `failure` is empty
    // Why the bytes are not text of their encoding, and where: line and column (characters,
    // from 1) of the first byte that does not fit.
    std::string failure;
    std::size_t line = 0;
    std::size_t column = 0;
    bool notUtf8 = false;  // the failure is bytes that are not UTF-8 (another code page?)
};

DecodedText decodeText(std::string_view bytes, AssumedEncoding assumed);

}  // namespace text_formats
