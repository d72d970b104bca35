// Windows: what the tests need to know of the platform they run on. An administrator, or
// Wine run as root, cannot be told from here, so the read-only tests expect the refusal.
#include "bank_fixture.h"

namespace qbank::test {

bool processIgnoresFilePermissions() {
    return false;
}

std::string standardInputDevice() {
    return {};
}

}  // namespace qbank::test
