#include "bank/leftover_files.h"

#include <algorithm>

#include "bank/file_calls.h"
#include "bank/level_file_name.h"

namespace bank {
namespace {

constexpr std::string_view kMarker = ".~qr";

// Digits only, at least one, within 32 bits.
std::optional<std::uint32_t> number(std::string_view digits) {
    if (digits.empty() || digits.size() > 10) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

struct SplitPath {
    std::string folder;
    std::string name;
};

SplitPath split(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos) {
        return {"", path};
    }
    return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

}  // namespace

std::optional<LeftoverFile> leftoverOf(std::string_view entry, std::string_view fileName) {
    if (!entry.starts_with(fileName) || !entry.substr(fileName.size()).starts_with(kMarker)) {
        return std::nullopt;
    }
    std::string_view rest = entry.substr(fileName.size() + kMarker.size());
    const bool backup = rest.ends_with('b');
    if (backup) {
        rest.remove_suffix(1);
    }
    const std::size_t dash = rest.find('-');
    if (dash != std::string_view::npos && !number(rest.substr(dash + 1))) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> processId = number(rest.substr(0, dash));
    if (!processId) {
        return std::nullopt;
    }
    return LeftoverFile{std::string(entry), *processId, backup};
}

std::vector<LeftoverFile> leftoverFiles(const std::string& path) {
    const SplitPath parts = split(path);
    std::vector<std::string> names;
    std::vector<LeftoverFile> leftovers;
    if (fileCalls().listFolder(parts.folder, names) != 0) {
        return leftovers;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (std::optional<LeftoverFile> leftover = leftoverOf(name, parts.name)) {
            leftovers.push_back(std::move(*leftover));
        }
    }
    return leftovers;
}

void removeEndedLeftovers(const std::string& path) {
    const std::string folder = split(path).folder;
    for (const LeftoverFile& leftover : leftoverFiles(path)) {
        if (!leftover.backup && leftover.processId != currentProcessId() &&
            !fileCalls().processRunning(leftover.processId)) {
            fileCalls().remove(pathInFolder(folder, leftover.name));
        }
    }
}

}  // namespace bank
