#include "qbank/levels/bank_own_names.h"

#include <string>

#include "bank/protocols/commit_journal.h"
#include "bank/protocols/leftover_files.h"
#include "text_formats/ascii_text.h"

namespace qbank {
namespace {

constexpr std::string_view kTemporaryMarker = ".~qr";
constexpr std::string_view kCommitMarker = ".~qc";
// "~qr" and eight hexadecimal digits, then ".": the front of a temporary file's short form.
constexpr std::size_t kShortFrontSize = 12;

bool isLevelFileName(std::string_view name) {
    return name.size() >= 8 && name.starts_with("dane") && name.ends_with(".dat");
}

bool isHexDigit(char c) {
    return text_formats::hexDigitValue(c) >= 0;  // the name is in lowercase by then
}

bool isShortFront(std::string_view name) {
    if (name.size() < kShortFrontSize || !name.starts_with("~qr") ||
        name[kShortFrontSize - 1] != '.') {
        return false;
    }
    for (std::size_t i = 3; i + 1 < kShortFrontSize; ++i) {
        if (!isHexDigit(name[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool isBankOwnName(std::string_view path) {
    std::string name(path.substr(path.find_last_of("/\\") + 1));
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
        name.pop_back();
    }
    for (char& c : name) {
        c = text_formats::lowerAscii(c);
    }
    if (isLevelFileName(name)) {
        return true;
    }
    if (name == bank::kCommitJournalName) {
        return true;
    }
    // A leftover's name (or a commit's prepared file's) is its level file's name and a tail;
    // the short form hides the level behind a hash, so its tail is read as it would follow a
    // level file's name.
    for (const std::string_view marker : {kTemporaryMarker, kCommitMarker}) {
        for (std::size_t at = name.find(marker); at != std::string::npos;
             at = name.find(marker, at + 1)) {
            const std::string_view levelFile = std::string_view(name).substr(0, at);
            if (isLevelFileName(levelFile) && bank::leftoverOf(name, levelFile)) {
                return true;
            }
        }
    }
    if (isShortFront(name)) {
        const std::string asLong =
            "dane.dat" + std::string(kTemporaryMarker) + name.substr(kShortFrontSize);
        return bank::leftoverOf(asLong, "dane.dat").has_value();
    }
    return false;
}

}  // namespace qbank
