// POSIX: arguments and terminals already speak bytes (UTF-8 in any current locale).
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "qbank/console.h"

namespace qbank {
namespace {

class StandardFileOut : public TextOut {
  public:
    explicit StandardFileOut(std::FILE* file) : file_(file) {}
    // Flushes here because the base destructor could no longer reach this class's deliver.
    ~StandardFileOut() override { flush(); }

  protected:
    void deliver(std::string& pending) override {
        // Cleared so that an EPIPE seen below comes from this write and not from an earlier call.
        errno = 0;
        if (std::fwrite(pending.data(), 1, pending.size(), file_) != pending.size() ||
            std::fflush(file_) != 0) {
            if (errno == EPIPE) {
                markReaderClosed();
            } else {
                markFailed();
            }
            std::clearerr(file_);
        }
        pending.clear();
    }

  private:
    std::FILE* file_;
};

}  // namespace

void startConsole() {
    // The write then returns with EPIPE, which deliver marks as a closed reader rather than a
    // plain failure.
    std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    // With argc 0 the range runs from argv to argv, so the result is empty.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

TextOut& standardOutput() {
    static StandardFileOut out(stdout);
    return out;
}

TextOut& standardError() {
    static StandardFileOut err(stderr);
    return err;
}

}  // namespace qbank
