#include "bank/files/file_calls.h"

#include <utility>

namespace bank {

FileCalls& fileCalls() {
    static FileCalls calls = platformFileCalls();
    return calls;
}

ScopedFileCalls::ScopedFileCalls() : saved_(fileCalls()) {}

ScopedFileCalls::ScopedFileCalls(FileCalls calls) : saved_(fileCalls()) {
    fileCalls() = std::move(calls);
}

ScopedFileCalls::~ScopedFileCalls() {
    fileCalls() = saved_;
}

}  // namespace bank
