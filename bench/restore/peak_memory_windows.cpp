// Windows: peak working set from GetProcessMemoryInfo.
#include "win32/windows_api.h"

#include <psapi.h>

#include "peak_memory.h"

namespace bank::bench {

std::uint64_t peakMemoryBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) {
        return 0;
    }
    return counters.PeakWorkingSetSize;
}

}  // namespace bank::bench
