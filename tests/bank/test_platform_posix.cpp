// POSIX: what the tests need to know of the platform they run on.
#include <unistd.h>

#include "test_support.h"

namespace bank::test {

bool processIgnoresFilePermissions() {
    return ::geteuid() == 0;
}

}  // namespace bank::test
