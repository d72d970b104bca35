// Windows: the platform's real calls are the layer's calls over the system's own.
#include "bank/files/file_calls.h"
#include "bank/files/windows_file_calls.h"

namespace bank {

const FileCalls& platformFileCalls() {
    static const FileCalls calls = windows::fileCallsOver(windows::systemCalls());
    return calls;
}

}  // namespace bank
