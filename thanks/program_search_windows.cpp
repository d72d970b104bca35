// The Windows side of the program search: the running program's folder, the system and
// Windows folders, the PATH value, and whether a path names a file.
#include "thanks/program_search.h"
#include "win32/executable_path.h"
#include "win32/filled_text.h"
#include "win32/windows_api.h"

namespace thanks {

namespace {

std::wstring folderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

std::wstring pathVariable() {
    return win32::filledText([](wchar_t* buffer, DWORD capacity) {
        return GetEnvironmentVariableW(L"PATH", buffer, capacity);
    });
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::vector<std::wstring> programSearchFolders() {
    std::vector<std::wstring> folders;
    for (std::wstring folder :
         {folderOf(win32::executablePath()), win32::filledText(&GetSystemDirectoryW),
          win32::filledText(&GetWindowsDirectoryW)}) {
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
    std::wstring full = win32::filledText([&path](wchar_t* buffer, DWORD capacity) {
        return GetFullPathNameW(path->c_str(), capacity, buffer, nullptr);
    });
    if (full.empty()) return path;
    return full;
}

}  // namespace thanks
