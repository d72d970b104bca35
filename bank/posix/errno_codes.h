#pragma once
// POSIX only: which error code the layer reports for an errno value.

namespace bank {

// The Windows code of the same meaning, so that a user sees the same code and message on
// every platform (see errno_codes.cpp for the table).
int ioCodeFromErrno(int errnoValue);

}  // namespace bank
