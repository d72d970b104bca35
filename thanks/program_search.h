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

// A name with a drive or a folder separator in it is used as given, not searched for.
bool hasFolderPart(std::wstring_view name);

// ".exe" is added to a name without any extension, as the system does for a command line.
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

}  // namespace thanks
