// The Windows side of the program search: the running program's folder, the system and
// Windows folders, the PATH value, and whether a path names a file.
#include "thanks/program_search.h"
#include "win32/executable_path.h"
#include "win32/windows_api.h"

namespace thanks {

namespace {

std::wstring folderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

// GetSystemDirectoryW and GetWindowsDirectoryW: the size needed, or the length written.
template <class Query>
std::wstring systemFolder(Query query) {
    const UINT needed = query(nullptr, 0);
    if (needed == 0) return {};
    std::wstring folder(needed, L'\0');
    const UINT length = query(folder.data(), needed);
    if (length == 0 || length >= needed) return {};
    folder.resize(length);
    return folder;
}

std::wstring pathVariable() {
    const DWORD needed = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (needed == 0) return {};
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"PATH", value.data(), needed);
    if (length == 0 || length >= needed) return {};
    value.resize(length);
    return value;
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::vector<std::wstring> programSearchFolders() {
    std::vector<std::wstring> folders;
    for (std::wstring folder :
         {folderOf(win32::executablePath()), systemFolder(&GetSystemDirectoryW),
          systemFolder(&GetWindowsDirectoryW)}) {
        if (!folder.empty()) folders.push_back(std::move(folder));
    }
    for (std::wstring& folder : absolutePathFolders(pathVariable())) {
        folders.push_back(std::move(folder));
    }
    return folders;
}

std::optional<std::wstring> locateProgram(std::wstring_view name) {
    return findProgramIn(name, programSearchFolders(), &isFile);
}

std::optional<std::wstring> resolveProgramPath(std::wstring_view name) {
    const std::optional<std::wstring> path =
        programPathFor(name, folderOf(win32::executablePath()));
    if (!path) return std::nullopt;
    // The path is absolute, so its normal form does not depend on the current directory.
    const DWORD needed = GetFullPathNameW(path->c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path->c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

}  // namespace thanks
