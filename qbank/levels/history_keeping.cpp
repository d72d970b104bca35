#include "qbank/levels/history_keeping.h"

#include "bank/files/file_calls.h"
#include "qbank/formats/question_file.h"
#include "qbank/levels/history_file.h"
#include "qbank/levels/level_contents.h"
#include "text_formats/error_box_text.h"

namespace qbank {
namespace {

// Windows' ERROR_HANDLE_DISK_FULL and ERROR_DISK_FULL (ENOSPC on POSIX), and the layer's
// own short write.
bool diskFull(int code) {
    return code == 39 || code == 112 || code == bank::io_code::kDiskFull;
}

// "nothing imported", "nothing restored", "nothing added", "nothing put back".
std::string nothingDone(std::string_view command) {
    return command == "import"    ? "nothing imported"
           : command == "restore" ? "nothing restored"
           : command == "add"     ? "nothing added"
                                  : "nothing put back";
}

}  // namespace

std::optional<KeptCopy> keepReplacedLevel(std::string_view folder, const std::string& level,
                                          std::string_view command, const BankFileTarget& target,
                                          TextOut& err, bool noHistory, bool refusedLater) {
    if (noHistory) {
        return KeptCopy{false, {}, "--no-history was given", {}, {}};
    }
    // A file that cannot be written is not replaced either: the replace says why, and the
    // history gains no copy of a file that stays as it is.
    bank::FileHandle handle{};
    if (bank::fileCalls().openExisting(target.path, handle) != 0) {
        return KeptCopy{};
    }
    bank::fileCalls().close(handle);
    const LevelContents contents = readLevelContents(target.path);
    if (!contents.exists) {
        return KeptCopy{};
    }
    const bool damaged =
        contents.partialBytes != 0 || contents.records.size() > kMaxImportedRecords;
    if (refusedLater && damaged) {
        return KeptCopy{};
    }
    if (contents.partialBytes != 0) {
        err << "qbank: " << target.description() << ": ends in a partial record ("
            << contents.partialBytes
            << " bytes) that the history cannot keep whole; nothing replaced (move the file "
               "away to replace it all the same)\n";
        return std::nullopt;
    }
    try {
        return keepInHistory(folder, level, command, contents.records);
    } catch (const bank::EInOutError& error) {
        // The history is the only copy of what the command replaces: without it, no replace.
        err << "qbank: " << target.description() << ": the history cannot keep the file it "
            << (command == "undo" ? "would replace" : "replaces") << ": " << writeFailureText(error)
            << "; " << nothingDone(command) << ", the file is left "
            << "untouched"
            << (diskFull(error.code())
                    ? std::string()
                    : " (give --no-history to " + std::string(command) + " without a copy)")
            << '\n';
        return std::nullopt;
    }
}

bool dropUnusedCopy(const BankFileTarget& target, KeptCopy& kept) {
    if (!kept.kept) {
        return false;
    }
    const std::optional<FileBytes> now = readFileBytes(target.path);
    const std::optional<FileBytes> copy = readFileBytes(kept.path);
    if (!now || !copy || !copy->fingerprint || now->bytes != copy->bytes ||
        !bank::removeIfStill(kept.path, *copy->fingerprint)) {
        return false;
    }
    bank::fileCalls().syncFolder(kept.path);
    kept = KeptCopy{};
    return true;
}

void reportKeptCopy(const BankFileTarget& target, const KeptCopy& kept, TextOut& out) {
    reportHistoryLeftovers(kept.leftovers, out);
    if (kept.kept) {
        out << target.description() << ": the replaced file is kept in the history as " << kept.id
            << '\n';
    } else if (!kept.reason.empty()) {
        out << target.description() << ": no history was kept: " << kept.reason << '\n';
    }
}

std::string writeFailureText(const bank::EInOutError& error) {
    if (diskFull(error.code())) {
        return "no space left on the disk";
    }
    std::string text = text_formats::errorBoxText(error.what());
    // A sentence's full stop, where the text goes on after it.
    if (text.ends_with('.')) {
        text.pop_back();
    }
    return text;
}

}  // namespace qbank
