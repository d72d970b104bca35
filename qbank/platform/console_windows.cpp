// Windows: the command line is read as UTF-16 and turned into UTF-8; output goes to a
// console as UTF-16 through WriteConsoleW (whatever the console's code page). To a pipe or
// file it goes, in a process that has a console, as text in the console's output code page
// with CRLF line ends, which is how more, type, findstr and PowerShell read it; without a
// console, for data (keepOutputUtf8) or with QBANK_UTF8=1, as the UTF-8 bytes themselves.
#include "win32/windows_api.h"

#include <shellapi.h>
// <wingdi.h> names its TextOut function through a macro that would rename our TextOut class
// in this file alone.
#undef TextOut

#include <string>

#include "qbank/platform/console.h"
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

// The code page that redirected text for people is written in: the console's output code
// page, or 0 (UTF-8 bytes as they are) without a console or when the user asked for UTF-8.
UINT redirectedCodePage() {
    wchar_t utf8[4]{};
    const DWORD length = GetEnvironmentVariableW(L"QBANK_UTF8", utf8, 4);
    if (length == 1 && utf8[0] == L'1') {
        return 0;
    }
    return GetConsoleOutputCP();  // 0 without a console
}

// One character (one or two UTF-16 units) in the code page, or nothing when it lacks it.
bool appendInCodePage(const wchar_t* character, int units, UINT codePage, std::string& bytes) {
    char converted[8];
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, character, units,
                                           converted, sizeof converted, "?", &usedDefault);
    if (length <= 0 || usedDefault) {
        return false;
    }
    bytes.append(converted, static_cast<std::size_t>(length));
    return true;
}

class StandardHandleOut : public TextOut {
  public:
    explicit StandardHandleOut(DWORD which) : handle_(GetStdHandle(which)) {
        DWORD mode = 0;
        console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
                   GetConsoleMode(handle_, &mode) != 0;
        codePage_ = console_ ? 0 : redirectedCodePage();
    }
    ~StandardHandleOut() override { flush(); }
    // WriteConsoleW shows them in every console font (they are in code page 437 as well).
    bool showsBlockCharacters() const override { return console_; }

    void keepUtf8() { codePage_ = 0; }
    std::size_t replaced() const { return replaced_; }
    UINT codePage() const { return codePage_; }

  protected:
    void deliver(std::string& pending) override {
        const bool converted = console_ || codePage_ != 0;
        // A cut character's first bytes stay and wait for the rest.
        const std::size_t ready =
            converted ? wholeSequencesLength(pending.data(), pending.size()) : pending.size();
        bool written = false;
        if (console_) {
            written = writeConsole(pending.data(), ready);
        } else if (codePage_ != 0) {
            const std::string text = inCodePage(std::string_view(pending.data(), ready));
            written = writeBytes(text.data(), text.size());
        } else {
            written = writeBytes(pending.data(), ready);
        }
        // A failed write drops its text and is reported at the end.
        if (!written) {
            // A pipe whose reader has closed it says so with one of these (Wine: the last).
            const DWORD error = GetLastError();
            markFailed(!console_ && (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
                                     error == ERROR_PIPE_NOT_CONNECTED));
        }
        pending.erase(0, ready);
    }

  private:
    // Text for people in the code page, with CRLF line ends; a character that the code page
    // lacks becomes "?" and is counted.
    std::string inCodePage(std::string_view utf8) {
        const std::wstring wide = win32::toWide(utf8);
        std::wstring lines;
        lines.reserve(wide.size() + wide.size() / 16);
        for (const wchar_t c : wide) {
            if (c == L'\n' && !lastWasCarriageReturn_) {
                lines.push_back(L'\r');
            }
            lines.push_back(c);
            lastWasCarriageReturn_ = c == L'\r';
        }
        if (codePage_ == CP_UTF8) {
            return win32::toUtf8(lines);
        }
        std::string bytes;
        BOOL usedDefault = FALSE;
        const int length =
            WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, lines.data(),
                                static_cast<int>(lines.size()), nullptr, 0, "?", &usedDefault);
        if (length > 0 && !usedDefault) {
            bytes.resize(static_cast<std::size_t>(length));
            WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, lines.data(),
                                static_cast<int>(lines.size()), bytes.data(), length, "?", nullptr);
            return bytes;
        }
        // Some character is missing from the code page: one at a time, to count them (a "?"
        // of the text itself is not one).
        for (std::size_t i = 0; i < lines.size();) {
            const int units = IS_HIGH_SURROGATE(lines[i]) && i + 1 < lines.size() &&
                                      IS_LOW_SURROGATE(lines[i + 1])
                                  ? 2
                                  : 1;
            if (!appendInCodePage(&lines[i], units, codePage_, bytes)) {
                bytes.push_back('?');
                ++replaced_;
            }
            i += static_cast<std::size_t>(units);
        }
        return bytes;
    }

    bool writeBytes(const char* data, std::size_t size) {
        while (size > 0) {
            DWORD written = 0;
            SetLastError(ERROR_SUCCESS);  // a write that takes nothing is no closed pipe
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
    UINT codePage_ = 0;
    bool lastWasCarriageReturn_ = false;
    std::size_t replaced_ = 0;
};

StandardHandleOut& outputStream() {
    static StandardHandleOut out(STD_OUTPUT_HANDLE);
    return out;
}

StandardHandleOut& errorStream() {
    static StandardHandleOut err(STD_ERROR_HANDLE);
    return err;
}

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
    return outputStream();
}

TextOut& standardError() {
    return errorStream();
}

void keepOutputUtf8() {
    outputStream().keepUtf8();
}

std::string replacedCharactersWarning() {
    const std::size_t replaced = outputStream().replaced() + errorStream().replaced();
    if (replaced == 0) {
        return {};
    }
    const UINT codePage =
        outputStream().replaced() != 0 ? outputStream().codePage() : errorStream().codePage();
    return "qbank: warning: " + std::to_string(replaced) +
           (replaced == 1 ? " character" : " characters") + " that the console's code page (" +
           std::to_string(codePage) +
           ") cannot show were written as \"?\"; QBANK_UTF8=1 writes UTF-8 instead\n";
}

}  // namespace qbank
