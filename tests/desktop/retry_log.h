#pragma once
// Every start that a test tries again is said, on standard error and, when the environment
// names one in QB_RETRY_LOG (a Unix path), in the retry log that the test run lists at its end.

#include <string>

namespace desktoptest {

void noteRetry(const std::string& line);

}  // namespace desktoptest
