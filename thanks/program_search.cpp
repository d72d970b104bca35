/*
 * Works out program paths as text alone, without asking the system for the current directory or
 * the disk; whether a file exists is left to the isFile callback. A name with a folder part goes
 * through programPathFor, which counts it from the given folder. A bare name goes through
 * findProgramIn, which tries the folders in order, and absolutePathFolders supplies those that
 * come from PATH. Both routes add the default extension by the same rule.
 */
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
    // One leading separator is not enough, since "\tools" depends on the current drive; a third
    // separator in a row leaves no server name.
    return folder.size() >= 3 && isSeparator(folder[0]) && isSeparator(folder[1]) &&
           !isSeparator(folder[2]);
}

std::wstring joined(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && !isSeparator(path.back())) path += L'\\';
    path += name;
    return path;
}

bool isDriveAbsolute(std::wstring_view name) {
    return name.size() >= 3 && isDriveLetter(name[0]) && name[1] == L':' && isSeparator(name[2]);
}

bool isUnc(std::wstring_view name) {
    return name.size() >= 2 && isSeparator(name[0]) && isSeparator(name[1]);
}

bool sameDriveLetter(wchar_t a, wchar_t b) {
    const auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; };
    return upper(a) == upper(b);
}

// "C:" of "C:\app", "\\server\share" of "\\server\share\app": what a name starting
// with a separator is counted from.
std::wstring_view rootOf(std::wstring_view folder) {
    if (folder.size() >= 2 && isDriveLetter(folder[0]) && folder[1] == L':') {
        return folder.substr(0, 2);
    }
    if (isUnc(folder)) {
        std::size_t separators = 0;
        // For "\\srv\pub\app" the scan starts at index 2 and meets separators at 5 and 9, so the
        // first 9 characters, "\\srv\pub", are the root. With fewer than two, the whole folder is
        // returned.
        for (std::size_t i = 2; i < folder.size(); ++i) {
            if (isSeparator(folder[i]) && ++separators == 2) return folder.substr(0, i);
        }
    }
    return folder;
}

}  // namespace

std::optional<std::wstring> programPathFor(std::wstring_view name,
                                           std::wstring_view programFolder) {
    if (name.empty()) return std::nullopt;
    if (isDriveAbsolute(name) || isUnc(name)) return withDefaultExtension(name);
    // UNC names have already returned above, so this is a single leading separator: "\y" with
    // "C:\app" gives "C:" + "\y", then "C:\y.exe".
    if (isSeparator(name.front())) {
        return withDefaultExtension(std::wstring(rootOf(programFolder)) + std::wstring(name));
    }
    if (name.size() >= 2 && isDriveLetter(name[0]) && name[1] == L':') {
        if (!isDriveAbsolute(programFolder) || !sameDriveLetter(name[0], programFolder[0])) {
            return std::nullopt;
        }
        // Without its drive the name is an ordinary relative one: "C:sub\y" with "C:\app" becomes
        // "C:\app\sub\y.exe".
        name.remove_prefix(2);
    }
    return withDefaultExtension(joined(programFolder, name));
}

bool hasFolderPart(std::wstring_view name) {
    return name.find_first_of(L"\\/:") != std::wstring_view::npos;
}

std::wstring withDefaultExtension(std::wstring_view name) {
    // A dot in a folder's name does not count.
    const std::size_t lastPart = name.find_last_of(L"\\/:");
    const std::size_t start = lastPart == std::wstring_view::npos ? 0 : lastPart + 1;
    std::wstring withExtension(name);
    // Any dot in the last part counts, even a final one: "setup" gains ".exe", while "setup." and
    // "setup.1" stay unchanged.
    if (name.find(L'.', start) == std::wstring_view::npos) withExtension += L".exe";
    return withExtension;
}

std::vector<std::wstring> absolutePathFolders(std::wstring_view pathValue) {
    std::vector<std::wstring> folders;
    while (!pathValue.empty()) {
        const std::size_t end = pathValue.find(L';');
        // For the last entry end is npos, and substr then takes all that remains.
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
