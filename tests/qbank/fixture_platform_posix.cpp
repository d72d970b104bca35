// POSIX: what the tests need to know of the platform they run on.
#include <unistd.h>

#include "bank_fixture.h"

namespace qbank::test {

bool processIgnoresFilePermissions() {
    return ::geteuid() == 0;
}

std::string standardInputDevice() {
    return "/dev/stdin";
}

}  // namespace qbank::test
