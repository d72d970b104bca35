#include "thanks/program_search.h"

namespace thanks {

namespace {

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool isDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// "C:\..." or "\\server\share\...": the same folder whatever the current directory.
bool isAbsoluteFolder(std::wstring_view folder) {
    if (folder.size() >= 3 && isDriveLetter(folder[0]) && folder[1] == L':' &&
        isSeparator(folder[2])) {
        return true;
    }
    return folder.size() >= 3 && isSeparator(folder[0]) && isSeparator(folder[1]) &&
           !isSeparator(folder[2]);
}

std::wstring joined(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && !isSeparator(path.back())) path += L'\\';
    path += name;
    return path;
}

}  // namespace

bool hasFolderPart(std::wstring_view name) {
    return name.find_first_of(L"\\/:") != std::wstring_view::npos;
}

std::wstring withDefaultExtension(std::wstring_view name) {
    std::wstring withExtension(name);
    if (name.find(L'.') == std::wstring_view::npos) withExtension += L".exe";
    return withExtension;
}

std::vector<std::wstring> absolutePathFolders(std::wstring_view pathValue) {
    std::vector<std::wstring> folders;
    while (!pathValue.empty()) {
        const std::size_t end = pathValue.find(L';');
        const std::wstring_view entry = pathValue.substr(0, end);
        if (isAbsoluteFolder(entry)) folders.emplace_back(entry);
        if (end == std::wstring_view::npos) break;
        pathValue.remove_prefix(end + 1);
    }
    return folders;
}

std::optional<std::wstring> findProgramIn(
    std::wstring_view name, std::span<const std::wstring> folders,
    const std::function<bool(const std::wstring& path)>& isFile) {
    if (name.empty()) return std::nullopt;
    const std::wstring fileName = withDefaultExtension(name);
    for (const std::wstring& folder : folders) {
        std::wstring candidate = joined(folder, fileName);
        if (isFile(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace thanks
