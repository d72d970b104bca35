#include "bank/protocols/level_commit.h"

#include <optional>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/files/file_calls.h"
#include "bank/files/file_fingerprint.h"
#include "bank/protocols/commit_journal.h"
#include "bank/protocols/leftover_files.h"

namespace bank {
namespace {

// How long the recovery waits for a live commit of another process: a commit of fifteen
// levels replaces them within moments.
constexpr int kLooksWhileCommitting = 40;
constexpr unsigned kPauseWhileCommittingMs = 50;

// Where a lock can be neither taken nor asked about, a commit that ended could not be told
// from one under way: its journal would stand for ever.
EInOutError locksUnsupported() {
    return EInOutError(io_code::kLocksUnsupported,
                       "the bank's folder is on a file system that does not support locks (a "
                       "network or FUSE mount without its lock service), so a commit of several "
                       "levels cannot be made safe there: one that ended could not be told from "
                       "one under way; nothing was changed. Import the levels one at a time, "
                       "which works there, or import into a copy of the folder on a local disk");
}

// Refuses where the file at `path` (one that is there) tells that locks are unsupported.
void requireLocksAt(const std::string& path) {
    bool held = false;
    if (fileCalls().writerLockState(path, held) == io_code::kLocksUnsupported) {
        throw locksUnsupported();
    }
}

// A folder flush that the file system does not offer leaves the folder as durable as it makes it.
void syncFolderOf(const std::string& path) {
    if (const int code = fileCalls().syncFolder(path); code != 0 && !isUnsupported(code)) {
        throw EInOutError(code);
    }
}

// An open file of ours; closed when it goes out of scope unless released.
class OpenFile {
  public:
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    OpenFile(OpenFile&& other) noexcept
        : handle_(other.handle_), open_(other.open_), fingerprint_(other.fingerprint_) {
        other.open_ = false;
    }
    ~OpenFile() { close(); }

    int createNew(const std::string& path) {
        const int code = fileCalls().createNew(path, handle_);
        open_ = code == 0;
        return code;
    }
    void write(std::string_view bytes) {
        std::size_t done = 0;
        if (const int code = fileCalls().write(handle_, bytes.data(), bytes.size(), done);
            code != 0) {
            throw EInOutError(code);
        }
        if (done != bytes.size()) {
            throw EInOutError(io_code::kDiskFull);
        }
    }
    void flush() {
        if (const int code = fileCalls().flush(handle_); code != 0) {
            throw EInOutError(code);
        }
    }
    // Closes it, noting first what it is, so that it can be removed by name afterwards only
    // while that name still holds it.
    void close() noexcept {
        if (open_) {
            try {
                fingerprint_ = fingerprintOf(handle_);
            } catch (...) {
                fingerprint_.reset();
            }
            fileCalls().close(handle_);
            open_ = false;
        }
    }
    // Closes it and removes it, if its name still holds it.
    bool closeAndRemove(const std::string& path) noexcept {
        close();
        try {
            return fingerprint_ && removeIfStill(path, *fingerprint_);
        } catch (...) {
            return false;
        }
    }
    // Closes it and removes it, if its name still holds it with exactly `bytes`: once closed,
    // another process may finish it, remove it, and make a journal of its own under the name,
    // whose size and time may match this one's; its lines (its own prepared names) do not.
    bool closeAndRemoveHolding(const std::string& path, std::string_view bytes) noexcept;
    // Whether the name `path` still holds this open file.
    bool isAt(const std::string& path) const {
        FileHandle other = 0;
        if (!open_ || fileCalls().openReadOnly(path, other) != 0) {
            return false;
        }
        const std::optional<FileFingerprint> there = fingerprintOf(other);
        fileCalls().close(other);
        return there && there == fingerprintOf(handle_);
    }
    // The handle, for a call that closes it.
    FileHandle release() {
        open_ = false;
        return handle_;
    }

  private:
    FileHandle handle_ = 0;
    bool open_ = false;
    std::optional<FileFingerprint> fingerprint_;
};

// A file's whole content; `code` 0 when it was read.
struct FileContent {
    int code = 0;
    std::string bytes;
    std::optional<FileFingerprint> fingerprint;  // what the file read was
};

FileContent readWhole(const std::string& path) {
    FileContent content;
    FileHandle handle = 0;
    if ((content.code = fileCalls().openReadOnly(path, handle)) != 0) {
        return content;
    }
    content.fingerprint = fingerprintOf(handle);
    std::uint64_t size = 0;
    content.code = fileCalls().size(handle, size);
    if (content.code == 0) {
        content.bytes.resize(static_cast<std::size_t>(size));
        std::size_t at = 0;
        while (content.code == 0 && at < content.bytes.size()) {
            std::size_t done = 0;
            content.code =
                fileCalls().read(handle, content.bytes.data() + at, content.bytes.size() - at, done);
            if (content.code == 0 && done == 0) {
                content.code = io_code::kReadBeyondEnd;
            }
            at += done;
        }
    }
    fileCalls().close(handle);
    return content;
}

bool holds(const FileContent& content, const CommitEntry& entry) {
    return content.code == 0 && content.bytes.size() == entry.size &&
           contentHash(content.bytes) == entry.hash;
}

// Removes the file that was read, if its name still holds it.
bool removeRead(const std::string& path, const FileContent& content) {
    return content.fingerprint && removeIfStill(path, *content.fingerprint);
}

// Removes the journal and then the prepared files, each of ours and held: a crash between
// the two leaves prepared files that no journal names, which never held a level's content.
void undoBeforeReplacing(const std::string& journalPath, OpenFile& journal,
                         std::string_view journalText,
                         const std::vector<std::string>& preparedPaths,
                         std::vector<OpenFile>& prepared) noexcept {
    journal.closeAndRemoveHolding(journalPath, journalText);
    fileCalls().syncFolder(journalPath);
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        prepared[i].closeAndRemove(preparedPaths[i]);
    }
}

// A free name for the level's prepared file.
std::string freePreparedName(const std::string& folder, const std::string& levelFile) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = preparedFileName(levelFile, currentProcessId(), attempt);
        FileHandle handle = 0;
        const int code = fileCalls().openReadOnly(pathInFolder(folder, name), handle);
        if (code == 0) {
            fileCalls().close(handle);
        } else if (isMissing(code)) {
            return name;
        }
    }
    throw EInOutError(io_code::kNoFreeName);
}

bool OpenFile::closeAndRemoveHolding(const std::string& path, std::string_view bytes) noexcept {
    // While it is held the name is ours (no recovery takes a held journal): POSIX removes it
    // so; Windows refuses, as the file is not shared for deleting, and it goes after the close.
    if (open_ && fileCalls().remove(path) == 0) {
        close();
        return true;
    }
    close();
    try {
        const FileContent found = readWhole(path);
        return fingerprint_ && found.code == 0 && found.fingerprint == fingerprint_ &&
               found.bytes == bytes && removeIfStill(path, *fingerprint_);
    } catch (...) {
        return false;
    }
}

void rollBack(const std::string& folder, const JournalReading& journal, CommitRecovery& result);

// Where one level of a complete journal stands.
enum class EntryState {
    New,      // the level file holds its new content
    Pending,  // its prepared file is there and holds what the journal says
    Gone,     // neither: the prepared file is missing and the level holds something else
    Unknown,  // a prepared file that holds something else, or that cannot be read
};

EntryState entryState(const std::string& folder, const CommitEntry& entry) {
    if (holds(readWhole(pathInFolder(folder, entry.levelFile)), entry)) {
        return EntryState::New;
    }
    const FileContent prepared = readWhole(pathInFolder(folder, entry.preparedFile));
    if (isMissing(prepared.code)) {
        return EntryState::Gone;
    }
    return holds(prepared, entry) ? EntryState::Pending : EntryState::Unknown;
}

// A complete journal. Its prepared files were made durable before its commit line, but where
// the folder's entries reach the disk only with a later move (Windows), a crash before the
// first replace can keep the commit line and lose a prepared file's name. So a prepared file
// that is gone counts as put in place only when some level holds its new content, which a
// replace gave it; with none, nothing was replaced (or every replaced level has been rewritten
// since, by a writer that started before the commit): the commit is undone instead.
// False when it undid the commit instead.
bool rollForward(const std::string& folder, const JournalReading& journal,
                 CommitRecovery& result) {
    std::vector<EntryState> states;
    bool anyNew = false;
    bool anyGone = false;
    for (const CommitEntry& entry : journal.entries) {
        states.push_back(entryState(folder, entry));
        anyNew = anyNew || states.back() == EntryState::New;
        anyGone = anyGone || states.back() == EntryState::Gone;
        if (states.back() == EntryState::Unknown) {
            result.kept.push_back(entry.preparedFile +
                                  ": does not hold what the commit journal says it prepared "
                                  "for " +
                                  entry.levelFile + "; kept with the journal");
        }
    }
    if (!result.kept.empty()) {
        return true;
    }
    if (anyGone && !anyNew) {
        rollBack(folder, journal, result);
        return false;
    }
    for (std::size_t i = 0; i < journal.entries.size(); ++i) {
        const CommitEntry& entry = journal.entries[i];
        if (states[i] != EntryState::Pending) {
            continue;
        }
        const std::string levelPath = pathInFolder(folder, entry.levelFile);
        const std::string preparedPath = pathInFolder(folder, entry.preparedFile);
        FileHandle handle = 0;
        int code = fileCalls().openExisting(preparedPath, handle);
        if (code == 0) {
            code = fileCalls().replace(handle, preparedPath, levelPath);
        }
        if (code != 0) {
            result.kept.push_back(entry.preparedFile + ": the new content of " + entry.levelFile +
                                  " could not take its place (" + inOutErrorMessage(code) +
                                  "); the next command tries again");
            continue;
        }
        result.replaced.push_back(entry.levelFile);
    }
    return true;
}

void rollBack(const std::string& folder, const JournalReading& journal, CommitRecovery& result) {
    for (const CommitEntry& entry : journal.entries) {
        const std::string preparedPath = pathInFolder(folder, entry.preparedFile);
        const FileContent prepared = readWhole(preparedPath);
        if (isMissing(prepared.code)) {
            continue;
        }
        // Only what holds nothing (no bytes, or zeros only: a crash kept the size of what was
        // being written but not its data), or exactly what the journal says the commit wrote
        // there, whole or its first blocks (a kill while it was written): the new content,
        // never put in place, that the imported file still holds.
        const PreparedContent content = prepared.code == 0
                                            ? preparedContent(prepared.bytes, entry)
                                            : PreparedContent::Other;
        bool held = true;
        const bool live = fileCalls().heldByWriter(preparedPath, held) != 0 || held;
        if (content == PreparedContent::Other || live || !removeRead(preparedPath, prepared)) {
            const bool unprovablePart = journal.version == 1 && prepared.code == 0 &&
                                        prepared.bytes.size() < entry.size;
            result.kept.push_back(
                entry.preparedFile + ": named by an unfinished commit journal, but not proven to "
                "hold only what the commit wrote" +
                (unprovablePart ? std::string(" (a journal of an earlier version, which cannot "
                                              "prove a part of the content)")
                                : std::string()) +
                "; kept with the journal (the level file " + entry.levelFile +
                " was not changed): once you have seen that it holds nothing you need, delete it "
                "and " + std::string(kCommitJournalName));
            continue;
        }
        result.removed.push_back(entry.preparedFile);
    }
}

// What the commit writes where, decided before it writes anything.
struct CommitPlan {
    std::string journalPath;
    std::vector<CommitEntry> entries;
    std::vector<std::string> levelPaths;
    std::vector<std::string> preparedPaths;
};

// 1. The plan: what earlier writers left is cleared first, each level file is there or
// missing, the folder takes locks, and each level has a free prepared name.
CommitPlan planCommit(const std::string& folder, const std::vector<LevelContent>& levels) {
    CommitPlan plan{pathInFolder(folder, kCommitJournalName), {}, {}, {}};
    for (const LevelContent& level : levels) {
        plan.levelPaths.push_back(pathInFolder(folder, level.levelFile));
        // What earlier rewrites and commits left goes first, as before any rewrite.
        finishInterruptedCommit(splitPath(plan.levelPaths.back()).folder);
        recoverEndedRewrites(plan.levelPaths.back());
        FileHandle handle = 0;
        if (const int code = fileCalls().openExisting(plan.levelPaths.back(), handle);
            code == 0) {
            fileCalls().close(handle);
            if (plan.levelPaths.size() == 1) {
                requireLocksAt(plan.levelPaths.back());  // before anything is written
            }
        } else if (!isMissing(code)) {
            throw EInOutError(code);
        }
        plan.entries.push_back(
            commitEntry(level.levelFile, freePreparedName(folder, level.levelFile), level.bytes));
        plan.preparedPaths.push_back(pathInFolder(folder, plan.entries.back().preparedFile));
    }
    return plan;
}

// 2. The journal, new and locked as every other process sees it, or no commit.
void createJournal(const CommitPlan& plan, OpenFile& journal) {
    if (const int code = journal.createNew(plan.journalPath); code != 0) {
        if (isTaken(code)) {
            throw EInOutError(io_code::kCommitPending,
                              std::string(kCommitJournalName) +
                                  " is in the bank's folder: another commit of several levels is "
                                  "under way, or one that ended could not be finished (any qbank "
                                  "command says why); nothing was changed");
        }
        throw EInOutError(code);
    }
    bool locked = false;
    const int code = fileCalls().writerLockState(plan.journalPath, locked);
    const bool ours = journal.isAt(plan.journalPath);
    if (code == 0 && locked && ours) {
        return;
    }
    if (ours) {
        journal.closeAndRemoveHolding(plan.journalPath, "");
    }
    journal.close();
    if (code == io_code::kLocksUnsupported || (code == 0 && !locked && ours)) {
        throw locksUnsupported();
    }
    if (code != 0 && !isMissing(code)) {
        throw EInOutError(code);
    }
    // Between its creation and its lock another process's recovery took the new journal for
    // an ended commit's and removed it (a journal under the name now is another's).
    throw EInOutError(io_code::kCommitPending,
                      std::string(kCommitJournalName) +
                          " was removed by another process as it was made, or another commit's "
                          "took its place; nothing was changed: run the command again");
}

// 3. The journal's lines, durable with their name (no prepared file exists without its
// line), then each prepared file, written, flushed and held; then the check that every level
// still holds what was planned.
void writePreparedFiles(const CommitPlan& plan, const std::vector<LevelContent>& levels,
                        OpenFile& journal, const std::string& journalText,
                        std::vector<OpenFile>& prepared) {
    journal.write(journalText);
    journal.flush();
    syncFolderOf(plan.journalPath);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        prepared.emplace_back();
        if (const int code = prepared.back().createNew(plan.preparedPaths[i]); code != 0) {
            prepared.pop_back();
            throw EInOutError(code);
        }
        prepared.back().write(levels[i].bytes);
        prepared.back().flush();
    }
    syncFolderOf(plan.journalPath);
    // Every prepared file is there and held: a writer of one of these levels that looks
    // from now on sees it; one that replaced a level before shows in its content.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].planned) {
            requireUnchanged(plan.levelPaths[i], *levels[i].planned, plan.entries[i].preparedFile);
        }
    }
}

// 4. The commit line, from which on the next command carries the commit forward; then each
// prepared file takes its level's name, and the replaces are made durable.
void commitAndReplace(const CommitPlan& plan, OpenFile& journal, std::string& journalText,
                      std::vector<OpenFile>& prepared, std::size_t& replaced) {
    journal.write(journalCommitLine(plan.entries));
    journalText += journalCommitLine(plan.entries);
    journal.flush();
    for (; replaced < prepared.size(); ++replaced) {
        // The replace closes the handle, so the writer's lock lasts until the name is taken.
        if (const int code = fileCalls().replace(prepared[replaced].release(),
                                                 plan.preparedPaths[replaced],
                                                 plan.levelPaths[replaced]);
            code != 0) {
            throw EInOutError(code);
        }
    }
    syncFolderOf(plan.journalPath);  // the replaces durable before the journal goes
}

// A step failed: before the first replace nothing has changed and the commit's files go;
// after it, they stay for the next command, and the error says so.
[[noreturn]] void failCommit(const EInOutError& error, const CommitPlan& plan, OpenFile& journal,
                             const std::string& journalText, std::vector<OpenFile>& prepared,
                             std::size_t replaced) {
    if (replaced == 0) {
        undoBeforeReplacing(plan.journalPath, journal, journalText, plan.preparedPaths, prepared);
        throw error;
    }
    std::string left;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        prepared[i].close();
        if (i >= replaced) {
            left += ", " + plan.entries[i].preparedFile;
        }
    }
    journal.close();
    throw EInOutError(error.code(),
                      std::string(error.what()) + " after " + std::to_string(replaced) + " of " +
                          std::to_string(plan.entries.size()) +
                          " levels took their new content; the commit journal " +
                          std::string(kCommitJournalName) + " stays" +
                          (left.empty() ? std::string() : " (with " + left.substr(2) + ")") +
                          ", and the next qbank command (or restore) finishes it");
}

}  // namespace

void commitLevelFiles(std::string_view folderText, const std::vector<LevelContent>& levels) {
    if (levels.empty()) {
        return;
    }
    const CommitPlan plan = planCommit(std::string(folderText), levels);
    OpenFile journal;
    createJournal(plan, journal);
    std::vector<OpenFile> prepared;
    std::size_t replaced = 0;
    std::string journalText = journalEntries(plan.entries);  // what the journal holds so far
    try {
        writePreparedFiles(plan, levels, journal, journalText, prepared);
        commitAndReplace(plan, journal, journalText, prepared, replaced);
    } catch (const EInOutError& error) {
        failCommit(error, plan, journal, journalText, prepared, replaced);
    }
    // 5. The journal goes: the commit is complete and carried out.
    if (journal.closeAndRemoveHolding(plan.journalPath, journalText)) {
        fileCalls().syncFolder(plan.journalPath);
    }
}

CommitRecovery finishInterruptedCommit(std::string_view folderText) {
    CommitRecovery result;
    const std::string folder(folderText);
    const std::string journalPath = pathInFolder(folder, kCommitJournalName);
    try {
        bool held = false;
        int code = fileCalls().heldByWriter(journalPath, held);
        // A lock that cannot be asked about is no sign of a live commit: waiting tells nothing.
        if (bool asked = true; code == 0 && held &&
                               fileCalls().writerLockState(journalPath, asked) ==
                                   io_code::kLocksUnsupported) {
            result.outcome = CommitRecovery::Outcome::Kept;
            result.kept.push_back(
                std::string(kCommitJournalName) +
                ": the folder's file system does not support locks, so whether the commit of "
                "several levels that wrote it still runs cannot be told; kept, with every file it "
                "names. Once no qbank or qrestore works on this folder from any machine, run any "
                "qbank command where the folder takes locks (on the file server itself, or on a "
                "copy on a local disk that you then put back): it finishes or undoes the commit");
            return result;
        }
        for (int look = 1; code == 0 && held && look < kLooksWhileCommitting; ++look) {
            fileCalls().pause(kPauseWhileCommittingMs);
            code = fileCalls().heldByWriter(journalPath, held);
        }
        if (isMissing(code)) {
            return result;
        }
        if (code == 0 && held) {
            result.outcome = CommitRecovery::Outcome::Busy;
            result.kept.push_back(std::string(kCommitJournalName) +
                                  ": a commit of several levels by another process is under way");
            return result;
        }
        const FileContent text = readWhole(journalPath);
        if (isMissing(text.code)) {
            return result;  // finished meanwhile
        }
        if (text.code != 0) {
            result.outcome = CommitRecovery::Outcome::Kept;
            result.kept.push_back(std::string(kCommitJournalName) + ": cannot be read (" +
                                  inOutErrorMessage(text.code) + "); kept");
            return result;
        }
        const JournalReading journal = readJournal(text.bytes);
        if (journal.state == JournalReading::State::Damaged) {
            result.outcome = CommitRecovery::Outcome::Kept;
            result.kept.push_back(std::string(kCommitJournalName) + ": a damaged commit journal (" +
                                  journal.problem +
                                  "); kept, with every file it names, for a person to look at");
            return result;
        }
        bool complete = journal.state == JournalReading::State::Complete;
        if (complete) {
            complete = rollForward(folder, journal, result);
            if (result.kept.empty()) {
                syncFolderOf(journalPath);
            }
        } else {
            rollBack(folder, journal, result);
        }
        if (!result.kept.empty()) {
            result.outcome = CommitRecovery::Outcome::Kept;
            return result;
        }
        if (removeRead(journalPath, text)) {
            fileCalls().syncFolder(journalPath);
            result.removed.push_back(std::string(kCommitJournalName));
        }
        result.outcome = complete ? CommitRecovery::Outcome::RolledForward
                                  : CommitRecovery::Outcome::RolledBack;
    } catch (const EInOutError& error) {
        result.outcome = CommitRecovery::Outcome::Kept;
        result.kept.push_back(std::string(kCommitJournalName) + ": " + error.what() +
                              "; kept, and the next command tries again");
    }
    return result;
}

}  // namespace bank
