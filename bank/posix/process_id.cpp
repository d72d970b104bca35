// POSIX: this process's id (base/process_id.h).
#include <unistd.h>

#include "bank/base/process_id.h"

namespace bank {

std::uint32_t currentProcessId() {
    return static_cast<std::uint32_t>(::getpid());
}

}  // namespace bank
