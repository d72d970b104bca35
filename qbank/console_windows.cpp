// Windows: the command line is read as UTF-16 and turned into UTF-8; output goes to a
// console as UTF-16 through WriteConsoleW (whatever the console's code page), and to a pipe
// or file as the UTF-8 bytes themselves.
#include "win32/windows_api.h"

#include <shellapi.h>
// <wingdi.h> names its TextOut function through a macro that would rename our TextOut class
// in this file alone.
#undef TextOut

#include <string>

#include "qbank/console.h"
#include "win32/utf16.h"

namespace qbank {
namespace {

// The length of the longest prefix of `text` that ends on a whole UTF-8 sequence, so that a
// character cut by the buffer's end waits for the rest of its bytes.
std::size_t wholeSequencesLength(const char* text, std::size_t size) {
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) != 0x80) {
            // The last lead byte (or ASCII character): is its sequence complete?
            const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return back >= needed ? size : size - back;
        }
    }
    return size;  // only continuation bytes: nothing to wait for
}

class StandardHandleOut : public TextOut {
  public:
    explicit StandardHandleOut(DWORD which) : handle_(GetStdHandle(which)) {
        DWORD mode = 0;
        console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
                   GetConsoleMode(handle_, &mode) != 0;
    }
    ~StandardHandleOut() override { flush(); }
    // WriteConsoleW shows them in every console font (they are in code page 437 as well).
    bool showsBlockCharacters() const override { return console_; }

  protected:
    void deliver(std::string& pending) override {
        // A cut character's first bytes stay and wait for the rest.
        const std::size_t ready =
            console_ ? wholeSequencesLength(pending.data(), pending.size()) : pending.size();
        // A failed write drops its text and is reported at the end.
        if (!(console_ ? writeConsole(pending.data(), ready) : writeBytes(pending.data(), ready))) {
            markFailed();
        }
        pending.erase(0, ready);
    }

  private:
    bool writeBytes(const char* data, std::size_t size) {
        while (size > 0) {
            DWORD written = 0;
            if (!WriteFile(handle_, data, static_cast<DWORD>(size), &written, nullptr) ||
                written == 0) {
                return false;
            }
            data += written;
            size -= written;
        }
        return true;
    }

    bool writeConsole(const char* data, std::size_t size) {
        if (size == 0) {
            return true;
        }
        const std::wstring wide = win32::toWide(std::string_view(data, size));
        const wchar_t* next = wide.data();
        DWORD left = static_cast<DWORD>(wide.size());
        while (left > 0) {
            DWORD written = 0;
            if (!WriteConsoleW(handle_, next, left, &written, nullptr) || written == 0) {
                return false;
            }
            next += written;
            left -= written;
        }
        return true;
    }

    HANDLE handle_;
    bool console_ = false;
};

}  // namespace

void startConsole() {}

std::vector<std::string> utf8Arguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.push_back(win32::toUtf8(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

TextOut& standardOutput() {
    static StandardHandleOut out(STD_OUTPUT_HANDLE);
    return out;
}

TextOut& standardError() {
    static StandardHandleOut err(STD_ERROR_HANDLE);
    return err;
}

}  // namespace qbank
