// POSIX: what the tests need to know of the platform they run on.
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "test_support.h"

namespace bank::test {

bool processIgnoresFilePermissions() {
    return ::geteuid() == 0;
}

}  // namespace bank::test
