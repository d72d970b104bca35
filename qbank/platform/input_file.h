#pragma once
// The file that import reads, opened and read as the user named it: a file, a named pipe, a
// process substitution (/dev/fd/63) or standard input ("-"). Unlike a bank file it is read
// blocking, until its writer has finished. Through the bank's call table, as every file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qbank {

// What names standard input where a file is expected.
inline constexpr std::string_view kStandardStream = "-";

class InputFile {
  public:
    // 0, or the error code of the bank library's messages (2: "File not found", ...).
    int open(const std::string& utf8Path);
    // Up to `count` bytes into `buffer`; `done` is 0 at the end of the input.
    int read(void* buffer, std::size_t count, std::size_t& done);
    ~InputFile();

  private:
    std::intptr_t handle_ = -1;
    bool owned_ = false;
};

}  // namespace qbank
