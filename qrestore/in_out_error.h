#pragma once
// EInOutError: the one exception of every question bank file error. It carries the
// operating system's error code (or one of the record file layer's own codes) and the
// message that the code selects.

#include <stdexcept>
#include <string>

namespace qrestore {

class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int code);
    int code() const noexcept { return code_; }

private:
    int code_;
};

// The message shown for an error code: "File not found" for 2, ..., "I/O error <code>" otherwise.
std::string inOutErrorMessage(int code);

}  // namespace qrestore
