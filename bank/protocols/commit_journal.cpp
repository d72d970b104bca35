/*
 * Turns commit entries into checked text lines and reads such text back, judging it complete, cut
 * or damaged. Writer and reader share entriesText: readJournal parses the lines into entries,
 * builds the text again from them and accepts the commit line only when both agree byte for byte.
 * commitEntry hashes a content as a whole and per block, and preparedContent later holds a file's
 * bytes against those hashes. No state is kept between calls and no file is opened here.
 */
#include "bank/protocols/commit_journal.h"

#include <algorithm>
#include <charconv>

namespace bank {
namespace {

constexpr std::string_view kHeaderWord = "qbank-commit";
// readJournal accepts 1 and this value only, so raising it alone would make version 2 journals
// read as damaged.
constexpr int kVersion = 2;
// leftover_files.cpp spells the same marker as kCommitMarker; the two must stay equal for its
// clean-up to recognise these files.
constexpr std::string_view kPreparedMarker = ".~qc";

std::string hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the last digit backwards, so the leading zeros stay: 255 gives 00000000000000ff.
    // The reader relies on the fixed 16 digits.
    for (std::size_t i = 16; i-- > 0; value >>= 4) {
        text[i] = kDigits[value & 0xF];
    }
    return text;
}

// A line with its check appended: "<text> <hash of text>\n".
std::string checkedLine(const std::string& text) {
    return text + " " + hex(contentHash(text)) + "\n";
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    while (!line.empty()) {
        const std::size_t blank = line.find(' ');
        result.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos) {
            break;
        }
        line.remove_prefix(blank + 1);
    }
    return result;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::uint64_t> number(std::string_view text, int base) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character that is no digit and reports overflow, so 12x and a
    // value above 64 bits both give nothing rather than a shortened number.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string header(int version) {
    return std::string(kHeaderWord) + " " + std::to_string(version);
}

std::uint64_t blocksOf(std::uint64_t size) {
    // 5000 gives 1 + 1 = 2 and 8192 gives 2. Rounding up by adding 4095 first could wrap, as the
    // size may come straight from a journal's text.
    return size / kJournalBlockSize + (size % kJournalBlockSize != 0 ? 1 : 0);
}

// The lines before the commit line in the format of `version` (1: without block hashes).
std::string entriesText(const std::vector<CommitEntry>& entries, int version) {
    std::string text = checkedLine(header(version));
    for (const CommitEntry& entry : entries) {
        // Names go in unescaped, so a blank inside one would shift the fields after it when the
        // line is split again.
        std::string line = "level " + entry.levelFile + " " + entry.preparedFile + " " +
                           std::to_string(entry.size) + " " + hex(entry.hash);
        for (const std::uint64_t block : entry.blockHashes) {
            line += " " + hex(block);
        }
        text += checkedLine(line);
    }
    return text;
}

bool zerosOnly(std::string_view bytes) {
    return bytes.find_first_not_of('\0') == std::string_view::npos;
}

bool isLevelFileName(std::string_view name) {
    // The front and the end take 8 characters, so a longer name has something between them and the
    // length below cannot wrap: dane500.dat leaves 500.
    return name.size() > 8 && name.starts_with("dane") && name.ends_with(".dat") &&
           allDigits(name.substr(4, name.size() - 8));
}

}  // namespace

std::uint64_t contentHash(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would give another hash; the product wraps modulo 2^64.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string preparedFileName(std::string_view levelFile, std::uint32_t processId, int attempt) {
    return std::string(levelFile) + std::string(kPreparedMarker) + std::to_string(processId) +
           (attempt == 0 ? "" : "-" + std::to_string(attempt));
}

bool isPreparedFileOf(std::string_view name, std::string_view levelFile) {
    if (!name.starts_with(levelFile) ||
        !name.substr(levelFile.size()).starts_with(kPreparedMarker)) {
        return false;
    }
    const std::string_view rest = name.substr(levelFile.size() + kPreparedMarker.size());
    const std::size_t dash = rest.find('-');
    // A dash needs digits after it, and a backup name such as dane500.dat.~qc4242b fails on its b.
    return allDigits(rest.substr(0, dash)) &&
           (dash == std::string_view::npos || allDigits(rest.substr(dash + 1)));
}

CommitEntry commitEntry(std::string levelFile, std::string preparedFile, std::string_view bytes) {
    CommitEntry entry{std::move(levelFile), std::move(preparedFile), bytes.size(),
                      contentHash(bytes), {}};
    for (std::size_t at = 0; at < bytes.size(); at += kJournalBlockSize) {
        entry.blockHashes.push_back(contentHash(bytes.substr(at, kJournalBlockSize)));
    }
    return entry;
}

PreparedContent preparedContent(std::string_view bytes, const CommitEntry& entry) {
    // Asked before the zeros test, so that content which is itself empty or all zeros counts as
    // Whole, not Nothing.
    if (bytes.size() == entry.size && contentHash(bytes) == entry.hash) {
        return PreparedContent::Whole;
    }
    if (zerosOnly(bytes)) {
        return PreparedContent::Nothing;
    }
    // Past this test each block index is within blockHashes and entry.size - at cannot wrap. A
    // version 1 entry with content has no block hashes and ends here.
    if (bytes.size() > entry.size || entry.blockHashes.size() != blocksOf(entry.size)) {
        return PreparedContent::Other;
    }
    // Each block as the journal hashes it, or zeros; a block cut short holds zeros only, as
    // its own bytes cannot be proven.
    for (std::size_t block = 0; block * kJournalBlockSize < bytes.size(); ++block) {
        const std::size_t at = block * kJournalBlockSize;
        // The block's length in the full content, not in this file. For a size of 10000, block 2
        // starts at 8192 and has 1808 bytes. A file cut at 5000 has 904 of 4096 bytes in block 1,
        // so it is Other unless those are zeros.
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(kJournalBlockSize, entry.size - at));
        const std::string_view part = bytes.substr(at, length);
        if (!zerosOnly(part) &&
            (part.size() != length || contentHash(part) != entry.blockHashes[block])) {
            return PreparedContent::Other;
        }
    }
    return PreparedContent::Part;
}

std::string journalEntries(const std::vector<CommitEntry>& entries) {
    return entriesText(entries, kVersion);
}

std::string journalCommitLine(const std::vector<CommitEntry>& entries) {
    // The hash covers the exact text of journalEntries, so both calls need the same entries in the
    // same order.
    return checkedLine("commit " + std::to_string(entries.size()) + " " +
                       hex(contentHash(journalEntries(entries))));
}

JournalReading readJournal(std::string_view text) {
    JournalReading reading;
    // The entries read before the bad line stay in the result, so a caller must look at the state
    // first.
    const auto damaged = [&reading](std::string problem) {
        reading.state = JournalReading::State::Damaged;
        reading.problem = std::move(problem);
        return reading;
    };
    std::size_t at = 0;
    std::size_t lineNumber = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            // A partial last line: the write was cut there. Its file was never made.
            reading.state = JournalReading::State::Cut;
            return reading;
        }
        const std::string_view line = text.substr(at, end - at);
        const std::size_t lineStart = at;
        at = end + 1;
        ++lineNumber;
        const std::size_t blank = line.rfind(' ');
        if (blank == std::string_view::npos ||
            hex(contentHash(line.substr(0, blank))) != line.substr(blank + 1)) {
            return damaged("line " + std::to_string(lineNumber) + " fails its check");
        }
        const std::vector<std::string_view> fields = words(line.substr(0, blank));
        if (lineNumber == 1) {
            for (const int version : {1, kVersion}) {
                if (line.substr(0, blank) == header(version)) {
                    reading.version = version;
                }
            }
            if (reading.version == 0) {
                return damaged("not a commit journal of this version");
            }
            continue;
        }
        if (fields[0] == "level" && fields.size() >= 5) {
            const std::optional<std::uint64_t> size = number(fields[3], 10);
            const std::optional<std::uint64_t> hash = number(fields[4], 16);
            std::vector<std::uint64_t> blocks;
            for (std::size_t i = 5; i < fields.size(); ++i) {
                const std::optional<std::uint64_t> block = number(fields[i], 16);
                if (!block || fields[i].size() != 16) {
                    return damaged("line " + std::to_string(lineNumber) + " has a bad block hash");
                }
                blocks.push_back(*block);
            }
            // Only plain names of this folder: a journal never sends the recovery elsewhere.
            if (!isLevelFileName(fields[1]) || !isPreparedFileOf(fields[2], fields[1]) || !size ||
                !hash || fields[4].size() != 16) {
                return damaged("line " + std::to_string(lineNumber) +
                               " names no level file and prepared file of this folder");
            }
            // Version 1 lines must carry no block hashes; a version 2 line for 5000 bytes must
            // carry exactly 2.
            if (blocks.size() != (reading.version == 1 ? 0 : blocksOf(*size))) {
                return damaged("line " + std::to_string(lineNumber) +
                               " does not hash each block of its content");
            }
            for (const CommitEntry& earlier : reading.entries) {
                if (earlier.levelFile == fields[1]) {
                    return damaged("line " + std::to_string(lineNumber) + " names " +
                                   std::string(fields[1]) + " a second time");
                }
            }
            reading.entries.push_back({std::string(fields[1]), std::string(fields[2]), *size,
                                       *hash, std::move(blocks)});
            continue;
        }
        if (fields[0] == "commit" && fields.size() == 3) {
            // Comparing with rebuilt text also refuses spellings that parse to the same value,
            // such as a size of 007 or a hash in capitals.
            const std::string before = entriesText(reading.entries, reading.version);
            if (number(fields[1], 10) != reading.entries.size() ||
                text.substr(0, lineStart) != before || fields[2] != hex(contentHash(before))) {
                return damaged("the commit line disagrees with the lines before it");
            }
            if (at != text.size()) {
                return damaged("text after the commit line");
            }
            reading.state = JournalReading::State::Complete;
            return reading;
        }
        return damaged("line " + std::to_string(lineNumber) + " is of no known kind");
    }
    // Nothing, or whole lines without the commit line.
    reading.state = JournalReading::State::Cut;
    return reading;
}

}  // namespace bank
