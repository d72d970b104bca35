// Windows: the volume serial number and file index of an open handle (CreateFileW applies the
// system's name rules, so "dane500.dat." opens dane500.dat); MoveFileExW, which replaces a
// link itself.
#include "win32/windows_api.h"

#include "qbank/platform/file_identity.h"
#include "win32/utf16.h"

namespace qbank {

std::optional<FileIdentity> fileIdentity(const std::string& utf8Path) {
    // No access asked for: the identity is readable even of a file opened exclusively.
    HANDLE handle = CreateFileW(win32::toWide(utf8Path).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const BOOL known = GetFileInformationByHandle(handle, &information);
    CloseHandle(handle);
    if (!known) {
        return std::nullopt;
    }
    return FileIdentity{
        information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

bool isLink(const std::string& utf8Path) {
    const DWORD attributes = GetFileAttributesW(win32::toWide(utf8Path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int renameOver(const std::string& from, const std::string& to) {
    return MoveFileExW(win32::toWide(from).c_str(), win32::toWide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : static_cast<int>(GetLastError());
}

}  // namespace qbank
