/*
 * Joins and splits paths as plain text, without asking the file system. The Windows functions
 * first set a drive or server root apart through windowsRootName, since a root decides whether a
 * name stands alone and where a folder part may end. The POSIX functions need only look for '/'.
 */
#include "bank/base/bank_path.h"

namespace bank {
namespace {

bool windowsSeparator(char c) {
    return c == '/' || c == '\\';
}

// "C:" or "\\server" (two separators before a name), else empty.
std::string_view windowsRootName(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        return path.substr(0, 2);
    }
    if (path.size() >= 3 && windowsSeparator(path[0]) && windowsSeparator(path[1]) &&
        !windowsSeparator(path[2])) {
        // Index 2 is already known to be part of the name, so the scan starts after it:
        // "\\server\x" stops at 8 and gives "\\server".
        std::size_t end = 3;
        while (end < path.size() && !windowsSeparator(path[end])) {
            ++end;
        }
        return path.substr(0, end);
    }
    return {};
}

}  // namespace

std::string joinPosixPath(std::string_view folder, std::string_view name) {
    if (folder.empty() || (!name.empty() && name[0] == '/')) {
        return std::string(name);
    }
    std::string path(folder);
    if (path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

std::string joinWindowsPath(std::string_view folder, std::string_view name) {
    const std::string_view nameRoot = windowsRootName(name);
    const std::string_view folderRoot = windowsRootName(folder);
    const std::string_view rest = name.substr(nameRoot.size());
    const bool nameHasRootFolder = !rest.empty() && windowsSeparator(rest[0]);
    // Absolute, or on another drive: the name alone.
    if (!nameRoot.empty() && (nameHasRootFolder || nameRoot != folderRoot)) {
        return std::string(name);
    }
    // "\x" keeps only the folder's drive.
    if (nameHasRootFolder) {
        // For example, "D:\bank" and "\x.dat" give "D:\x.dat".
        return std::string(folderRoot) + std::string(rest);
    }
    // An empty folder is as long as its empty root, so the size test below also keeps back() from
    // being called on an empty view.
    std::string path(folder);
    // A separator unless the folder ends in one or is a bare drive ("C:x" is relative to C:).
    if (folder.size() > folderRoot.size() && !windowsSeparator(folder.back())) {
        path += '\\';
    }
    // The name's own root is left out, as it equals the folder's here: "C:bank" and "C:x.dat" give
    // "C:bank\x.dat".
    path += rest;
    return path;
}

FolderAndName splitPosixPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {"", std::string(path)};
    }
    return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

FolderAndName splitWindowsPath(std::string_view path) {
    const std::size_t root = windowsRootName(path).size();
    const std::size_t separator = path.find_last_of("/\\");
    // The cut never falls inside the root. "C:x.dat" has no separator and splits at 2 into "C:"
    // and "x.dat"; in "\\server" the last separator would cut at 2, but the root keeps it at 8,
    // leaving the name empty.
    std::size_t cut = root;
    if (separator != std::string_view::npos && separator + 1 > cut) {
        cut = separator + 1;
    }
    return {std::string(path.substr(0, cut)), std::string(path.substr(cut))};
}

}  // namespace bank
