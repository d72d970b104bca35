/*
 * Saves a level's records before a command overwrites its file. The caller must tell three results
 * apart: no value means that the replacement must not go on, an empty KeptCopy that it may go on
 * without a copy, and anything else is the answer of keepInHistory. reportKeptCopy then turns the
 * copy into a line for the user.
 */
#include "qbank/history_keeping.h"

#include "bank/file_calls.h"
#include "qbank/level_contents.h"
#include "qbank/question_file.h"

namespace qbank {

std::optional<KeptCopy> keepReplacedLevel(std::string_view folder, const std::string& level,
                                          std::string_view command, const BankFileTarget& target,
                                          TextOut& err, bool refusedLater) {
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
    // Too many records matter only together with refusedLater; otherwise such a file goes to the
    // history like another, while a partial record stops the command.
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
    return keepInHistory(folder, level, command, contents.records);
}

// A copy that was not kept and has no reason prints nothing.
void reportKeptCopy(const BankFileTarget& target, const KeptCopy& kept, TextOut& out) {
    if (kept.kept) {
        out << target.description() << ": the replaced file is kept in the history as " << kept.id
            << '\n';
    } else if (!kept.reason.empty()) {
        out << target.description() << ": no history was kept: " << kept.reason << '\n';
    }
}

}  // namespace qbank
