// Windows: CreateFileW, or the standard input handle; ReadFile until it gives 0 bytes or the
// pipe's writer has closed it (ERROR_BROKEN_PIPE).
#include "win32/windows_api.h"

#include "qbank/platform/input_file.h"
#include "win32/utf16.h"

namespace qbank {

int InputFile::open(const std::string& utf8Path) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (utf8Path == kStandardStream) {
        handle = GetStdHandle(STD_INPUT_HANDLE);
        // GetStdHandle gives null when the process has no standard input and INVALID_HANDLE_VALUE
        // when it fails; both are turned into an error code here.
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
            return ERROR_INVALID_HANDLE;
        }
    } else {
        // Shares reading, writing and deleting, so a file that another program holds open for
        // writing can still be opened.
        handle = CreateFileW(win32::toWide(utf8Path).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return static_cast<int>(GetLastError());
        }
        // Set only for a handle opened here; the standard input handle is left for the process to
        // keep.
        owned_ = true;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return 0;
}

int InputFile::read(void* buffer, std::size_t count, std::size_t& done) {
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, static_cast<DWORD>(count), &got,
                  nullptr)) {
        const DWORD code = GetLastError();
        // A file's end arrives as a successful read of 0 bytes, a closed pipe's as this error;
        // callers see both as 0 with `done` at 0.
        if (code == ERROR_BROKEN_PIPE) {
            done = 0;
            return 0;
        }
        return static_cast<int>(code);
    }
    done = got;
    return 0;
}

InputFile::~InputFile() {
    if (owned_) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    }
}

}  // namespace qbank
