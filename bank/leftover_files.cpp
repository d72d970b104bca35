#include "bank/leftover_files.h"

#include <algorithm>

#include "bank/file_calls.h"
#include "bank/in_out_error.h"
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

// The names in the folder of the file at `path`, in order; none when it cannot be listed.
std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    if (fileCalls().listFolder(split(path).folder, names) != 0) {
        return {};
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the system says there is no file at `path` (in any case of its letters, on Windows).
bool fileMissing(const std::string& path) {
    FileHandle handle{};
    const int code = fileCalls().openReadOnly(path, handle);
    if (code == 0) {
        fileCalls().close(handle);
    }
    return code == io_code::kFileNotFound;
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

namespace {

std::vector<LeftoverFile> leftoversAmong(const std::vector<std::string>& entries,
                                         std::string_view fileName) {
    std::vector<LeftoverFile> leftovers;
    for (const std::string& entry : entries) {
        if (std::optional<LeftoverFile> leftover = leftoverOf(entry, fileName)) {
            leftovers.push_back(std::move(*leftover));
        }
    }
    return leftovers;
}

}  // namespace

std::vector<LeftoverFile> leftoverFiles(const std::string& path) {
    return leftoversAmong(folderEntries(path), split(path).name);
}

void recoverEndedRewrites(const std::string& path) {
    const SplitPath parts = split(path);
    std::vector<LeftoverFile> ended;
    for (LeftoverFile& leftover : leftoversAmong(folderEntries(path), parts.name)) {
        bool held = true;
        if (fileCalls().heldByWriter(pathInFolder(parts.folder, leftover.name), held) == 0 &&
            !held) {
            ended.push_back(std::move(leftover));
        }
    }
    const bool anyBackup = std::any_of(
        ended.begin(), ended.end(), [](const LeftoverFile& leftover) { return leftover.backup; });
    // Backups are obsolete only beside a level file that was there before this tidying.
    const bool levelFileMissing = anyBackup && fileMissing(path);
    bool putBack = false;
    for (const LeftoverFile& leftover : ended) {
        const std::string leftoverPath = pathInFolder(parts.folder, leftover.name);
        if (!leftover.backup || !levelFileMissing) {
            fileCalls().remove(leftoverPath);
        } else if (!putBack) {
            // Should there be more than one, the others stay, listed, for a person to judge.
            putBack = fileCalls().replace(leftoverPath, path) == 0;
        }
    }
}

}  // namespace bank
