#include "qbank/platform/input_file.h"

#include "bank/files/file_calls.h"

namespace qbank {
namespace {

// What a read that a signal interrupted reports (EINTR): it is read again.
constexpr int kInterrupted = 995;
// What a read reports on Windows once a pipe's writer has closed it: the input's end.
constexpr int kBrokenPipe = 109;

}  // namespace

int InputFile::open(const std::string& utf8Path) {
    if (utf8Path == kStandardStream) {
        return bank::fileCalls().standardInput(handle_);
    }
    if (const int code = bank::fileCalls().openForInput(utf8Path, handle_); code != 0) {
        return code;
    }
    owned_ = true;
    return 0;
}

int InputFile::read(void* buffer, std::size_t count, std::size_t& done) {
    for (;;) {
        const int code = bank::fileCalls().read(handle_, buffer, count, done);
        if (code == kBrokenPipe) {
            done = 0;
            return 0;
        }
        if (code != kInterrupted) {
            return code;
        }
    }
}

InputFile::~InputFile() {
    if (owned_) {
        bank::fileCalls().close(handle_);
    }
}

}  // namespace qbank
