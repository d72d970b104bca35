// POSIX: arguments and terminals already speak bytes (UTF-8 in any current locale).
#include <cstdio>

#include "qbank/console.h"

namespace qbank {
namespace {

class StandardFileOut : public TextOut {
  public:
    explicit StandardFileOut(std::FILE* file) : file_(file) {}
    ~StandardFileOut() override { flush(); }

  protected:
    void deliver(std::string& pending) override {
        std::fwrite(pending.data(), 1, pending.size(), file_);
        std::fflush(file_);
        pending.clear();
    }

  private:
    std::FILE* file_;
};

}  // namespace

std::vector<std::string> utf8Arguments(int argc, char** argv) {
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
