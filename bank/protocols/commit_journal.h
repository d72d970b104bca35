#pragma once
// The journal of a commit of several level files at once: which prepared file takes which
// level's name, and what each prepared file holds (its size and a hash of its bytes), so that
// the recovery knows every file of the commit by its content and never by its name alone.
//
// Text, one line each, every line ending in "\n" and carrying a check of its own:
//   qbank-commit 2 <check>
//   level <level file> <prepared file> <size> <hash> <block hash>... <check>   (one per level)
//   commit <levels> <check of every byte before this line> <check>
// A block hash is the hash of each kJournalBlockSize bytes of the content (the last block may
// be shorter), so that a prepared file cut while it was written can be proven a part of the
// content. Version 1, written before block hashes, had none: it is still read, and only a
// whole prepared file (or one that holds nothing) is proven its own.
// A journal is complete once its commit line is there; lines before the commit line are
// written and made durable before any prepared file exists, so a prepared file whose line is
// missing cannot exist. The names are plain names in the journal's folder: a level's file
// "dane<digits>.dat" and its prepared file "<level file>.~qc<digits>[-<digits>]".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bank {

// The journal's name in the bank's folder.
inline constexpr std::string_view kCommitJournalName = "qbank-commit.journal";

// FNV-1a, 64 bits: tells a file's bytes from any other content the commit could meet.
std::uint64_t contentHash(std::string_view bytes);

// A kill in the middle of a write leaves the pages written before it (Linux looks for a fatal
// signal between pages), and a page is 4096 bytes at least: a cut prepared file ends on a
// block's end, or at the content's end.
inline constexpr std::size_t kJournalBlockSize = 4096;

struct CommitEntry {
    std::string levelFile;     // "dane500.dat"
    std::string preparedFile;  // "dane500.dat.~qc4242"
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> blockHashes;  // none in a version 1 journal
    bool operator==(const CommitEntry&) const = default;
};

// The entry that gives `levelFile` the content `bytes` through `preparedFile`.
CommitEntry commitEntry(std::string levelFile, std::string preparedFile, std::string_view bytes);

// What a prepared file that is there holds, as far as its entry can prove.
enum class PreparedContent {
    Whole,    // exactly the content
    Part,     // its first blocks, each as written or zeros (a crash kept the size, not the data)
    Nothing,  // no bytes, or zeros only
    Other,    // anything else, or a part that the entry cannot prove (version 1)
};
PreparedContent preparedContent(std::string_view bytes, const CommitEntry& entry);

// The name of the prepared file of `levelFile` for the process `processId`, `attempt` 0, 1, ...
std::string preparedFileName(std::string_view levelFile, std::uint32_t processId, int attempt);

// Whether `name` is a prepared file's name of the level file `levelFile`.
bool isPreparedFileOf(std::string_view name, std::string_view levelFile);

// The lines that come before the commit line, and the commit line itself (written last).
std::string journalEntries(const std::vector<CommitEntry>& entries);
std::string journalCommitLine(const std::vector<CommitEntry>& entries);

struct JournalReading {
    enum class State {
        // Every line checks and the commit line is there: the commit goes forward.
        Complete,
        // Cut short while it was written: whole, checked lines, then at most a partial last
        // line; no commit line. The commit never began to replace: it is undone.
        Cut,
        // Anything else: a line that fails its check, a name outside the folder or of no
        // level, a commit line that disagrees with the lines. Nothing is touched.
        Damaged,
    };
    State state = State::Damaged;
    int version = 0;                   // 1 or 2
    std::vector<CommitEntry> entries;  // the lines that check
    std::string problem;               // for people, when damaged
};

JournalReading readJournal(std::string_view text);

}  // namespace bank
