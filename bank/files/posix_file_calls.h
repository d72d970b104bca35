#pragma once
// POSIX: the layer's calls (file_calls.h) made of the system calls of posix/posix_calls.h.
// Portable, so that it also runs natively over a file system in memory.

#include "bank/files/file_calls.h"
#include "bank/posix/posix_calls.h"

namespace bank::posix {

// The layer's calls made of `calls`.
FileCalls fileCallsOver(PosixCalls calls);

}  // namespace bank::posix
