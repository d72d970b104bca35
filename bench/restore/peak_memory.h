#pragma once
// The most memory the process has held so far, in bytes (resident set / working set).

#include <cstdint>

namespace bank::bench {

std::uint64_t peakMemoryBytes();

}  // namespace bank::bench
