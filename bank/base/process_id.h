#pragma once
// The current process's id, which makes temporary file names unique between the processes of
// one machine (liveness is the lock's business, not the id's). Each platform folder defines it.

#include <cstdint>

namespace bank {

std::uint32_t currentProcessId();

}  // namespace bank
