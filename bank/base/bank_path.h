#pragma once
// The one path rule of the library and of every command: a file name taken in a folder, and
// a path split into its folder and its name, by the rules each platform's own path library
// follows (a name with a root of its own stands alone; on Windows a bare drive "C:" is that
// drive's current folder, so "C:" and "x.dat" make "C:x.dat").

#include <string>
#include <string_view>

namespace bank {

// `name` in `folder` (UTF-8; an empty folder is the working directory: the name is then
// returned as it is) on this platform.
std::string pathInFolder(std::string_view folder, std::string_view name);

struct FolderAndName {
    std::string folder;  // with its last separator ("bank/", "C:\\", "C:"), or empty
    std::string name;
};

// The folder part and the last name of `path` on this platform; pathInFolder(folder, name)
// gives `path` back.
FolderAndName splitPath(std::string_view path);

// The folder part alone.
inline std::string folderOfPath(std::string_view path) {
    return splitPath(path).folder;
}

// The rules of each platform, so that both can be tested anywhere.
std::string joinPosixPath(std::string_view folder, std::string_view name);
std::string joinWindowsPath(std::string_view folder, std::string_view name);
FolderAndName splitPosixPath(std::string_view path);
FolderAndName splitWindowsPath(std::string_view path);

}  // namespace bank
