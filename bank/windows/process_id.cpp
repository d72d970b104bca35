// Windows: this process's id (base/process_id.h).
#include "win32/windows_api.h"

#include "bank/base/process_id.h"

namespace bank {

std::uint32_t currentProcessId() {
    return static_cast<std::uint32_t>(::GetCurrentProcessId());
}

}  // namespace bank
