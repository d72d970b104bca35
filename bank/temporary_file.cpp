#include "bank/temporary_file.h"

#include "bank/in_out_error.h"

namespace bank {
namespace {

// Enough attempts to step past names left by earlier runs of the same process id.
constexpr int kNameAttempts = 16;

}  // namespace

std::string temporaryFileName(const std::string& name, std::uint32_t processId, int attempt) {
    std::string result = name;
    result.append(".~qr").append(std::to_string(processId));
    if (attempt > 0) {
        result.append("-").append(std::to_string(attempt));
    }
    return result;
}

TemporaryFile::~TemporaryFile() {
    remove();
}

bool TemporaryFile::create(const std::string& name) {
    const std::uint32_t processId = currentProcessId();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        file_.bind(temporaryFileName(name, processId, attempt));
        try {
            file_.createNew();
            created_ = true;
            return true;
        } catch (const EInOutError& error) {
            if (error.code() != io_code::kFileExists) {
                return false;
            }
        }
    }
    return false;
}

void TemporaryFile::remove() noexcept {
    if (!created_) {
        return;
    }
    created_ = false;
    try {
        file_.bind(file_.name());  // closes it quietly if still open
        fileCalls().remove(file_.name());
    } catch (...) {
        // Removing is all that is left to do; a failure here must not hide the first error.
    }
}

}  // namespace bank
