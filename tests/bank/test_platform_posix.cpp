// POSIX: what the tests need to know of the platform they run on.
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "test_support.h"

namespace bank::test {

bool processIgnoresFilePermissions() {
    return ::geteuid() == 0;
}

std::uint32_t endedProcessId() {
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("cannot start a child process");
    }
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<std::uint32_t>(child);
}

}  // namespace bank::test
