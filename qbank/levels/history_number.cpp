#include "qbank/levels/history_number.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "qbank/levels/history_name.h"

namespace qbank {
namespace {

constexpr std::string_view kClaimSuffix = ".claim";
// Numbers taken by other writers meanwhile, tried before giving up.
constexpr unsigned kMaxAttempts = 1000;

std::string claimName(std::uint64_t number) {
    // The number as a kept file's name writes it.
    const std::string name = historyFileName(number, "", "", "");
    return name.substr(0, name.find('-')) + std::string(kClaimSuffix);
}

std::optional<std::uint64_t> claimedNumber(std::string_view name) {
    if (!name.ends_with(kClaimSuffix)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(0, name.size() - kClaimSuffix.size());
    if (digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoull(std::string(digits));
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (const int code = bank::fileCalls().listFolder(folder, names); code != 0) {
        throw bank::EInOutError(code);
    }
    return names;
}

// The highest number of a kept file among `names`.
std::uint64_t highestNumber(const std::vector<std::string>& names) {
    std::uint64_t highest = 0;
    for (const std::string& name : names) {
        if (const std::optional<HistoryEntry> entry = parseHistoryName(name)) {
            highest = std::max(highest, entry->number);
        }
    }
    return highest;
}

bool nameTaken(int code) {
    return code == bank::io_code::kFileExists || code == bank::io_code::kAlreadyExists;
}

bool isEmptyFile(const std::string& path) {
    bank::FileHandle handle{};
    if (bank::fileCalls().openReadOnly(path, handle) != 0) {
        return false;
    }
    std::uint64_t size = 1;
    const int code = bank::fileCalls().size(handle, size);
    bank::fileCalls().close(handle);
    return code == 0 && size == 0;
}

// Removes the claim files among `names` that no writer holds: a killed writer's. One that
// cannot be asked about, or that holds anything, stays.
void removeEndedClaims(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!claimedNumber(name)) {
            continue;
        }
        const std::string path = bank::pathInFolder(folder, name);
        bool held = true;
        if (bank::fileCalls().heldByWriter(path, held) == 0 && !held && isEmptyFile(path)) {
            bank::fileCalls().remove(path);
        }
    }
}

}  // namespace

HistoryNumberClaim::HistoryNumberClaim(std::string folder) : folder_(std::move(folder)) {
    const std::vector<std::string> names = namesIn(folder_);
    removeEndedClaims(folder_, names);
    std::uint64_t number = highestNumber(names) + 1;
    for (unsigned attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const std::string path = bank::pathInFolder(folder_, claimName(number));
        const int code = bank::fileCalls().createNew(path, handle_);
        if (nameTaken(code)) {
            ++number;  // another writer's claim
            continue;
        }
        if (code != 0) {
            throw bank::EInOutError(code);
        }
        // A writer whose claim of this number ended before ours began has left its file.
        std::uint64_t highest = 0;
        try {
            highest = highestNumber(namesIn(folder_));
        } catch (const bank::EInOutError&) {
            bank::fileCalls().close(handle_);
            bank::fileCalls().remove(path);
            throw;
        }
        if (highest >= number) {
            bank::fileCalls().close(handle_);
            bank::fileCalls().remove(path);
            number = highest + 1;
            continue;
        }
        claimPath_ = path;
        number_ = number;
        return;
    }
    throw bank::EInOutError(bank::io_code::kNoFreeName);
}

HistoryNumberClaim::~HistoryNumberClaim() {
    // Closed first: Windows removes no file that is open without delete sharing. A writer
    // that meets it unheld before the removal may remove it too; either way it goes.
    bank::fileCalls().close(handle_);
    bank::fileCalls().remove(claimPath_);
}

}  // namespace qbank
