// Windows: what the tests need to know of the platform they run on. Administrators and Wine
// run as root cannot be told from here, so the read-only tests simply expect the refusal.
#include "test_support.h"

namespace bank::test {

bool processIgnoresFilePermissions() {
    return false;
}

}  // namespace bank::test
