#include "qrestore/file_calls.h"

namespace qrestore {

// Holds one shared, changeable FileCalls, built on the first call.
FileCalls& fileCalls() {
    static FileCalls calls = platformFileCalls();
    return calls;
}

}  // namespace qrestore
