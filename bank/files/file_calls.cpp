/*
 * Holds one table for the whole process, filled on first use and returned by reference so that
 * ScopedFileCalls can replace it.
 */
#include "bank/files/file_calls.h"

namespace bank {

FileCalls& fileCalls() {
    static FileCalls calls = platformFileCalls();
    return calls;
}

}  // namespace bank
