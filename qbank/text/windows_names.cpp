/*
 * Judges names by their text alone, without asking the file system, so a path need not exist to be
 * judged. Each function answers one question about a path or name and returns nothing when its
 * rule does not apply; they share no state and can be called in any order.
 */
#include "qbank/text/windows_names.h"

#include <array>

namespace qbank {
namespace {

// Where the name after the drive begins: "C:", "\\?\C:" and "\\.\C:" are drives, a ':' after
// them is not.
std::size_t afterDrive(std::string_view path) {
    // The prefix is cut off and the rest judged again: "\\?\C:\x" gives 4 + 2 = 6. With no drive
    // after the prefix the result is 4, the prefix alone.
    for (const std::string_view prefix : {"\\\\?\\", "\\\\.\\", "//?/", "//./"}) {
        if (path.starts_with(prefix)) {
            return prefix.size() + afterDrive(path.substr(prefix.size()));
        }
    }
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
    return drive ? 2 : 0;
}

std::string_view lastPart(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::optional<std::string> windowsDeviceName(std::string_view path) {
    std::string_view name = lastPart(path);
    // Windows takes the device for the name before the first dot or ':', blanks at its end
    // dropped ("nul .csv", "com1:").
    name = name.substr(0, name.find_first_of(".:"));
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    std::string upper(name);
    for (char& c : upper) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    static constexpr std::array<std::string_view, 6> kDevices{"CON", "PRN",    "AUX",
                                                              "NUL", "CONIN$", "CONOUT$"};
    for (const std::string_view device : kDevices) {
        if (upper == device) {
            return upper;
        }
    }
    // The length test keeps "COM10" out, and the digit range "COM0".
    const bool numbered = upper.size() == 4 &&
                          (upper.starts_with("COM") || upper.starts_with("LPT")) &&
                          upper[3] >= '1' && upper[3] <= '9';
    return numbered ? std::optional<std::string>(upper) : std::nullopt;
}

std::optional<std::string> streamHost(std::string_view path) {
    // Searching from here skips the drive's own ':'. In "C:dane500.dat:x.csv" the search starts at
    // 2 and finds the ':' at 13, and the host returned keeps its drive: "C:dane500.dat".
    const std::size_t start = afterDrive(path);
    const std::size_t colon = path.find(':', start);
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(path.substr(0, colon));
}

std::optional<char> characterWindowsRefuses(std::string_view name) {
    const std::size_t found = name.find_first_of("\"?*<>|");
    return found == std::string_view::npos ? std::nullopt : std::optional<char>(name[found]);
}

}  // namespace qbank
