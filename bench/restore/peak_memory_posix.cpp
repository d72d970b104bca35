// POSIX: peak resident set from getrusage.
#include <sys/resource.h>

#include "peak_memory.h"

namespace bank::bench {

std::uint64_t peakMemoryBytes() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // Linux counts KiB
}

}  // namespace bank::bench
