#include "qbank/whole_file.h"

#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "qbank/read_only_file.h"
#include "qbank/utf8_path.h"
#include "qbank/window_message.h"

namespace qbank {
namespace {

std::string messageOf(int code) {
    return windowMessage(bank::inOutErrorMessage(code));
}

}  // namespace

WholeFile readWholeFile(const std::string& utf8Path) {
    WholeFile file;
    ReadOnlyFile in;
    std::uint64_t size = 0;
    if (const int code = in.open(pathFromUtf8(utf8Path)); code != 0) {
        file.failure = messageOf(code);
        return file;
    }
    if (const int code = in.size(size); code != 0) {
        file.failure = messageOf(code);
        return file;
    }
    if (size > kMaxQuestionFileSize) {
        file.failure = "larger than 64 MiB, far more than a level's questions";
        return file;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    if (const int code = in.read(bytes.data(), bytes.size(), done); code != 0) {
        file.failure = messageOf(code);
        return file;
    }
    bytes.resize(done);  // the file got shorter while it was read
    file.bytes = std::move(bytes);
    return file;
}

std::string writeWholeFile(const std::string& utf8Path, const std::string& bytes) {
    const bank::FileCalls& calls = bank::platformFileCalls();
    bank::FileHandle handle = 0;
    if (const int code = calls.createAlways(utf8Path, handle); code != 0) {
        return messageOf(code);
    }
    std::size_t written = 0;
    int code = 0;
    while (code == 0 && written < bytes.size()) {
        std::size_t done = 0;
        code = calls.write(handle, bytes.data() + written, bytes.size() - written, done);
        if (code == 0 && done == 0) {
            code = bank::io_code::kDiskFull;
        }
        written += done;
    }
    const int closed = calls.close(handle);
    if (code == 0) {
        code = closed;
    }
    return code == 0 ? std::string() : messageOf(code);
}

}  // namespace qbank
