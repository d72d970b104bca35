// POSIX: arguments and terminals already speak bytes (UTF-8 in any current locale).
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "qbank/platform/console.h"

namespace qbank {
namespace {

// The character set that the locale's variables name (LC_ALL, then LC_CTYPE, then LANG, the
// first that is set) is UTF-8.
bool utf8Locale() {
    // An empty variable counts as unset. The first one with a value decides alone: LC_ALL=C gives
    // false even when LANG is en_US.UTF-8.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            std::string_view locale(value);
            const auto dot = locale.find('.');
            std::string upper;
            // Takes what follows the dot, without hyphens and in capitals: "pl_PL.utf-8" becomes
            // "UTF8". A name without a dot leaves nothing and gives false.
            for (const char c :
                 locale.substr(dot == std::string_view::npos ? locale.size() : dot + 1)) {
                if (c != '-') {
                    upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
                }
            }
            return upper.starts_with("UTF8");
        }
    }
    return false;
}

class StandardFileOut : public TextOut {
  public:
    explicit StandardFileOut(std::FILE* file) : file_(file) {}
    // Flushed here because a base class destructor can no longer reach this class's deliver.
    ~StandardFileOut() override { flush(); }

    bool showsBlockCharacters() const override {
        return isatty(fileno(file_)) == 1 && utf8Locale();
    }

  protected:
    void deliver(std::string& pending) override {
        // Cleared so that an EPIPE left by an earlier call isn't taken for this write's error.
        errno = 0;
        // fflush empties stdio's own buffer at once, so a failed write shows up here and not at
        // exit.
        if (std::fwrite(pending.data(), 1, pending.size(), file_) != pending.size() ||
            std::fflush(file_) != 0) {
            markFailed(errno == EPIPE);
        }
        pending.clear();
    }

  private:
    std::FILE* file_;
};

}  // namespace

void startConsole() {
    std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    // With argc 0 there is no program name to skip, and starting at argv + 1 would put the range's
    // start past its end.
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

void keepOutputUtf8() {}

std::string replacedCharactersWarning() {
    return {};
}

}  // namespace qbank
