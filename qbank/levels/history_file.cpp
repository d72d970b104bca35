#include "qbank/levels/history_file.h"

#include "bank/base/in_out_error.h"
#include "bank/files/file_calls.h"
#include "bank/files/temporary_file.h"

namespace qbank {
namespace {

// A folder flush that the file system does not offer: the move is as durable as it makes it.
bool folderFlushUnsupported(int code) {
    return code == bank::io_code::kInvalidParameter || code == bank::io_code::kNotSupported;
}

}  // namespace

void writeHistoryFile(const std::string& path, std::span<const bank::QuestionRecord> records) {
    bank::TemporaryFile temporary;
    if (const int code = temporary.create(path); code != 0) {
        throw bank::EInOutError(code);
    }
    // Until the move the temporary file removes itself on any failure.
    for (const bank::QuestionRecord& record : records) {
        temporary.file().write(record);
    }
    temporary.file().flush();
    const std::string temporaryName = temporary.name();
    if (const int code = bank::fileCalls().replace(temporary.handOver(), temporaryName, path);
        code != 0) {
        temporary.remove();
        throw bank::EInOutError(code);
    }
    temporary.release();
    if (const int code = bank::fileCalls().syncFolder(path);
        code != 0 && !folderFlushUnsupported(code)) {
        // Not known to be durable: the command that asked for it replaces nothing, so the
        // copy, made a moment ago under a name that was free, goes again.
        bank::fileCalls().remove(path);
        throw bank::EInOutError(code);
    }
}

std::optional<FileBytes> readFileBytes(const std::string& path) {
    bank::FileHandle handle{};
    if (bank::fileCalls().openReadOnly(path, handle) != 0) {
        return std::nullopt;
    }
    FileBytes file;
    file.fingerprint = bank::fingerprintOf(handle);
    std::uint64_t size = 0;
    bool whole = bank::fileCalls().size(handle, size) == 0;
    if (whole) {
        file.bytes.resize(static_cast<std::size_t>(size));
        std::size_t at = 0;
        while (whole && at < file.bytes.size()) {
            std::size_t done = 0;
            whole = bank::fileCalls().read(handle, file.bytes.data() + at, file.bytes.size() - at,
                                           done) == 0 &&
                    done != 0;
            at += done;
        }
    }
    bank::fileCalls().close(handle);
    if (!whole) {
        return std::nullopt;
    }
    return file;
}

}  // namespace qbank
