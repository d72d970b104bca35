#pragma once
// The names Windows never gives to a file of its own, as plain text rules: device names,
// streams, and characters no name holds. Portable, so that a name made on any system is
// judged as the Windows folder the bank lives in would judge it.

#include <optional>
#include <string>
#include <string_view>

namespace qbank {

// The device that the last part of `path` names on Windows ("CON", "NUL", "COM1", ...),
// whatever its case and extension ("nul.csv", "Aux.tar.gz"); nothing for a file name.
std::optional<std::string> windowsDeviceName(std::string_view path);

// The file whose NTFS stream `path` names ("dane500.dat" for "dane500.dat:x.csv" and
// "dane500.dat::$DATA"): the text before a ':' that is not the drive's; nothing when there is
// no such ':'.
std::optional<std::string> streamHost(std::string_view path);

// The first character of `name` that Windows allows in no file or folder name and that a
// shell may leave in an argument (" ? * < > |); nothing when there is none. A ':' is left to
// streamHost, a separator to the path.
std::optional<char> characterWindowsRefuses(std::string_view name);

}  // namespace qbank
