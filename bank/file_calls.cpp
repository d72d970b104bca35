/*
 * Holds the process-wide table of file calls, copied from the platform's on first use.
 */
#include "bank/file_calls.h"

namespace bank {

FileCalls& fileCalls() {
    static FileCalls calls = platformFileCalls();
    return calls;
}

}  // namespace bank
