// Windows: the read-only bank file on a file handle.
#include "qbank/read_only_file.h"
#include "win32/windows_api.h"

namespace qbank {
namespace {

HANDLE handleOf(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

// GetLastError holds the calling thread's latest code, so this has to be called before another
// Windows call can replace it.
int lastError() {
    return static_cast<int>(GetLastError());
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
    // INVALID_HANDLE_VALUE is -1 as well, so the default value of handle_ means that there is
    // nothing to close.
    if (handle_ != -1) {
        CloseHandle(handleOf(handle_));
    }
}

int ReadOnlyFile::open(const std::filesystem::path& path) {
    // Sharing deletion as well lets qrestore put a rewritten file in place while it is read.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // On failure handle_ keeps its earlier value. A folder ends up here too: without
    // FILE_FLAG_BACKUP_SEMANTICS CreateFileW refuses it with code 5.
    if (handle == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return 0;
}

int ReadOnlyFile::size(std::uint64_t& bytes) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handleOf(handle_), &size)) {
        return lastError();
    }
    bytes = static_cast<std::uint64_t>(size.QuadPart);
    return 0;
}

int ReadOnlyFile::read(void* buffer, std::size_t count, std::size_t& done) {
    done = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(count - done);
        if (!ReadFile(handleOf(handle_), bytes + done, wanted, &got, nullptr)) {
            return lastError();
        }
        // At the end of a file ReadFile succeeds with zero bytes, so this is a normal end and done
        // tells how much arrived.
        if (got == 0) {
            break;
        }
        done += got;
    }
    return 0;
}

}  // namespace qbank
