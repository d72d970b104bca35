#pragma once
// Where the launcher looks for a program named without a folder: the folder of the running
// program, the system folders, then the absolute PATH entries, and never the current
// directory. The window is typically shown with a download folder as current directory, so
// a file of the installer's name planted there must not be the program that starts.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace thanks {

// A name with a drive or a folder separator in it names its file itself; it is not searched
// for.
bool hasFolderPart(std::wstring_view name);

// The file that a name with a folder part names, as an absolute path: an absolute name
// ("C:\x\y.exe", "\\server\share\y.exe") as it stands, a relative one (".\y", "sub\y",
// "\y", "C:y") counted from programFolder, never from the current directory, and ".exe"
// added to a last part without an extension, as the system does for a command line. None
// for "D:y" when programFolder is not on D:, since only that drive's current folder gives
// it a meaning.
std::optional<std::wstring> programPathFor(std::wstring_view name, std::wstring_view programFolder);

// ".exe" is added to a name whose last part has no extension, as the system does for a
// command line; a dot in a folder's name does not count.
std::wstring withDefaultExtension(std::wstring_view name);

// The absolute folders of a PATH value, in order. Empty and relative entries (".", "bin",
// "\tools" on whatever drive is current) are dropped: they depend on the current directory.
std::vector<std::wstring> absolutePathFolders(std::wstring_view pathValue);

// The first of the folders that holds the named program (with the default extension), as a
// full path; none for an empty name or when no folder holds it.
std::optional<std::wstring> findProgramIn(
    std::wstring_view name, std::span<const std::wstring> folders,
    const std::function<bool(const std::wstring& path)>& isFile);

// The folders searched, in order: the running program's, the system folder, the Windows
// folder and the absolute PATH entries.
std::vector<std::wstring> programSearchFolders();

// The full path of a program named without a folder part, or none when it is not found.
std::optional<std::wstring> locateProgram(std::wstring_view name);

// programPathFor with the running program's folder, the result in its normal form (no "."
// or ".." parts, backslashes only).
std::optional<std::wstring> resolveProgramPath(std::wstring_view name);

}  // namespace thanks
