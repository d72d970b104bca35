#include "bank/files/temporary_file.h"

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/base/level_file_name.h"

namespace bank {
namespace {

// Enough attempts to step past names left by earlier runs of the same process id.
constexpr int kNameAttempts = 16;

// FNV-1a, 32 bits: the same on every platform and in every run.
std::uint32_t nameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return hash;
}

}  // namespace

std::string shortTemporaryPrefix(std::string_view fileName) {
    static const char kHex[] = "0123456789abcdef";
    std::string prefix = "~qr";
    const std::uint32_t hash = nameHash(fileName);
    for (int shift = 28; shift >= 0; shift -= 4) {
        prefix.push_back(kHex[(hash >> shift) & 0xF]);
    }
    prefix.push_back('.');
    return prefix;
}

std::string temporaryFileName(const std::string& path, std::uint32_t processId, int attempt) {
    std::string ending = std::to_string(processId);
    if (attempt > 0) {
        ending.append("-").append(std::to_string(attempt));
    }
    const FolderAndName parts = splitPath(path);
    const std::string name = parts.name + ".~qr" + ending;
    const std::string full = pathInFolder(parts.folder, name);
    if (name.size() > kMaxTemporaryNameLength || fileNameLength(name) > kMaxTemporaryNameLength ||
        fileNameLength(full) > kMaxTemporaryPathLength) {
        return pathInFolder(parts.folder, shortTemporaryPrefix(parts.name) + ending);
    }
    return full;
}

TemporaryFile::~TemporaryFile() {
    remove();
}

int TemporaryFile::create(const std::string& path) {
    const std::uint32_t processId = currentProcessId();
    bool everyNameRefused = true;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        file_.bind(temporaryFileName(path, processId, attempt));
        try {
            file_.createNew();
            created_ = true;
            handedOver_.reset();
            return 0;
        } catch (const EInOutError& error) {
            if (error.code() == io_code::kAccessDenied) {
                continue;  // a file being deleted, or a folder that takes none: see the next
            }
            if (error.code() != io_code::kFileExists) {
                return error.code();
            }
            everyNameRefused = false;
        }
    }
    return everyNameRefused ? io_code::kAccessDenied : io_code::kNoFreeName;
}

FileHandle TemporaryFile::handOver() {
    const FileHandle handle = file_.release();
    handedOver_ = fingerprintOf(handle);
    return handle;
}

void TemporaryFile::remove() noexcept {
    if (!created_) {
        return;
    }
    created_ = false;
    try {
        // Between the close and the removal another process's clean-up may take the file
        // away, and the name may then hold a file that is not this writer's to remove.
        std::optional<FileFingerprint> ours = handedOver_;
        if (file_.isOpen()) {
            const FileHandle handle = file_.release();
            ours = fingerprintOf(handle);
            fileCalls().close(handle);
        }
        if (ours) {
            removeIfStill(file_.name(), *ours);
        }
    } catch (...) {
        // Removing is all that is left to do; a failure here must not hide the first error.
    }
}

}  // namespace bank
