/*
 * Builds question bank files as raw bytes, puts them in throwaway folders, and turns files and
 * program output back into values that tests can compare. Records are filled in through chained
 * setters, joined by bankBytes and stored by writeBytes; readBytes and folderSnapshot bring the
 * bytes back. Overlong text and files that cannot be opened throw, while clean-up swallows file
 * system errors because it runs in a destructor.
 */
#include "bank_fixture.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace qbank::test {
namespace fs = std::filesystem;

// The marker goes in first and the real fields over it, so bytes 2, 3 and 267 onwards keep it.
// Number 500 (0x1F4) is stored as F4 01 00 00.
FixtureRecord::FixtureRecord(std::uint16_t status, std::uint32_t number, std::uint8_t available) {
    for (std::size_t i = 0; i < kSize; ++i) {
        bytes_[i] = static_cast<std::uint8_t>(kHiddenMarker[i % kHiddenMarker.size()]);
    }
    bytes_[0] = static_cast<std::uint8_t>(status);
    bytes_[1] = static_cast<std::uint8_t>(status >> 8);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes_[4 + i] = static_cast<std::uint8_t>(number >> (8 * i));
    }
    bytes_[266] = available;
    // Only the length byte is cleared: the text is empty, but the marker still stands behind it.
    bytes_[kQuestion.offset] = 0;
    for (const TextField& field : kAnswers) {
        bytes_[field.offset] = 0;
    }
}

FixtureRecord& FixtureRecord::text(TextField field, std::string_view characters) {
    // Checked before the first write, so a throw leaves the record as it was. A question may fill
    // bytes 9 to 158; one more would overwrite the first answer's length byte at 159.
    if (characters.size() > field.capacity) {
        throw std::invalid_argument("text longer than its field");
    }
    bytes_[field.offset] = static_cast<std::uint8_t>(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        bytes_[field.offset + 1 + i] = static_cast<std::uint8_t>(characters[i]);
    }
    return *this;
}

FixtureRecord& FixtureRecord::lengthByte(TextField field, std::uint8_t length) {
    bytes_[field.offset] = length;
    return *this;
}

Bytes bankBytes(const std::vector<FixtureRecord>& records, std::string_view tail) {
    Bytes bytes;
    for (const FixtureRecord& record : records) {
        bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
    }
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

std::vector<FixtureRecord> plainRecords(std::size_t count) {
    std::vector<FixtureRecord> records;
    records.reserve(count);
    for (std::size_t i = 1; i <= count; ++i) {
        records.emplace_back(1, static_cast<std::uint32_t>(i), 0);
        records.back().question("Question " + std::to_string(i));
    }
    return records;
}

Bytes readBytes(const fs::path& file) {
    // Binary mode keeps "\r\n" and other control bytes as stored.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open too: the stream is then already in a failed state and the write does
    // nothing.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::map<std::string, Bytes> folderSnapshot(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        // Folders are listed with no bytes, so one that appears or vanishes also changes the
        // snapshot.
        files[name] = entry.is_regular_file() ? readBytes(entry.path()) : Bytes{};
    }
    return files;
}

TestFolder::TestFolder() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() /
            ("qbank-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        // False means the name is already taken, so the next attempt draws a new counter value;
        // true means that this call made the folder.
        if (fs::create_directory(candidate)) {
            root_ = fs::canonical(candidate);
            fs::create_directory(bank());
            return;
        }
    }
    throw std::runtime_error("no temporary test folder could be made");
}

namespace {

// Depth first, each entry listed once and removed once. The library's remove_all goes round
// for ever on Windows when an entry it listed is gone before its turn (a file that a process
// still ending held, marked for deletion, vanishes when it ends).
void removeTree(const fs::path& path) {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The link itself is examined, not its target, so a link to a folder is removed without
    // emptying what it points to.
    if (fs::is_directory(fs::symlink_status(path, ignored))) {
        std::vector<fs::path> children;
        // An error ends the listing, but the children gathered so far are still removed.
        for (fs::directory_iterator entry(path, ignored), end; !ignored && entry != end;
             entry.increment(ignored)) {
            children.push_back(entry->path());
        }
        for (const fs::path& child : children) {
            removeTree(child);
        }
    }
    fs::remove(path, ignored);
}

}  // namespace

TestFolder::~TestFolder() {
    removeTree(root_);
}

void makeReadOnly(const fs::path& path) {
    // Read and execute permissions stay as they were.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a further '\n', end is npos and the line is the whole rest. "a\n\nb" gives "a",
        // "" and "b"; a final '\n' adds no empty line.
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string squeezed(std::string_view line) {
    std::string result;
    for (const char c : line) {
        // An empty result counts as a preceding blank, which drops leading ones: "  a   b "
        // becomes "a b " here and loses its last blank below. Tabs are kept.
        if (c == ' ' && (result.empty() || result.back() == ' ')) {
            continue;
        }
        result.push_back(c);
    }
    while (!result.empty() && result.back() == ' ') {
        result.pop_back();
    }
    return result;
}

}  // namespace qbank::test
