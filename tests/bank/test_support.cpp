/*
 * Gives each test a folder of its own, builds question records with predictable bytes and works
 * out what a restore should make of them. A test usually turns records into bytes, writes them to
 * a file in the folder, runs the operation and compares the bytes read back with the predicted
 * ones. Failures of the operation come back as plain codes, while trouble in the helpers' own file
 * access is thrown and so fails the test. The folders share one counter, which keeps their names
 * apart within a process.
 */
#include "test_support.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/restore.h"

namespace bank::test {
namespace fs = std::filesystem;

// Going through char8_t makes the path read the bytes as UTF-8 on every platform; from a plain
// std::string, Windows would take them in its active code page.
fs::path pathOf(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

TempBankFolder::TempBankFolder() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The counter moves on with each attempt, so a retry never tries the same name again.
        fs::path candidate = fs::temp_directory_path() / ("qrestore-test-" + std::to_string(stamp) +
                                                          "-" + std::to_string(counter++));
        // create_directory returns false when the folder already exists, so a folder left by
        // another run is passed over and never shared. Other failures throw.
        if (fs::create_directory(candidate)) {
            path_ = fs::canonical(candidate);
            const std::u8string text = path_.u8string();
            utf8_.assign(text.begin(), text.end());
            return;
        }
    }
    throw std::runtime_error("no temporary test folder could be made");
}

std::string TempBankFolder::file(std::string_view name) const {
    return pathInFolder(utf8_, name);  // as the library names it
}

std::set<std::string> TempBankFolder::entries() const {
    std::set<std::string> names;
    // The order of a directory listing is unspecified; the set makes it comparable.
    for (const auto& entry : fs::directory_iterator(path_)) {
        const std::u8string name = entry.path().filename().u8string();
        names.insert(std::string(name.begin(), name.end()));
    }
    return names;
}

// The loop widens the permissions of the entries, not of the folder itself, so a test that
// restricts the folder has to put its mode back first.
TempBankFolder::~TempBankFolder() {
    std::error_code ignored;
    // Read-only files cannot be removed on Windows.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

ByteVector readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, const ByteVector& bytes) {
    // Truncating keeps an existing file's identity, so its links and permissions survive a second
    // write.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

QuestionRecord distinctRecord(std::uint16_t status, std::uint8_t available, std::uint8_t seed) {
    QuestionRecord record;
    auto& bytes = record.bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // With seed 1 the bytes run 1, 38, 75 and so on, and byte 7 wraps to 260 % 251 = 9. The
        // setters come after this loop because it would overwrite their fields.
        bytes[i] = static_cast<std::uint8_t>((i * 37 + seed) % 251);
    }
    record.setTextLength(record_field::QuestionText, 20);
    record.setTextLength(record_field::AnswerText1, 3);
    record.setTextLength(record_field::AnswerText2, 0);
    record.setTextLength(record_field::AnswerText3, 7);
    record.setTextLength(record_field::AnswerText4, 24);
    record.setStatus(status);
    record.setAvailable(available);
    return record;
}

ByteVector bytesOf(const std::vector<QuestionRecord>& records) {
    ByteVector bytes;
    bytes.reserve(records.size() * QuestionRecord::kSize);
    for (const QuestionRecord& record : records) {
        bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
    }
    return bytes;
}

std::vector<QuestionRecord> statusOneRecords(std::size_t count) {
    std::vector<QuestionRecord> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        QuestionRecord record = distinctRecord(1, 0, static_cast<std::uint8_t>(i));
        // The byte pattern repeats after 251 seeds, so the number, counted from 1, is what keeps
        // the records of a long list distinct.
        record.setNumber(static_cast<std::uint32_t>(i + 1));
        records.push_back(record);
    }
    return records;
}

ByteVector restoredBytes(const std::vector<QuestionRecord>& records) {
    std::vector<QuestionRecord> kept;
    // Each record is copied, so the caller's list keeps its Available values. Statuses 1, 2, 1
    // give two records, in their old order.
    for (QuestionRecord record : records) {
        if (record.Status() == 1) {
            record.setAvailable(1);
            kept.push_back(record);
        }
    }
    return bytesOf(kept);
}

void makeReadOnly(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// Any other exception type passes through and fails the test, so it cannot be mistaken for a code.
int codeOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const EInOutError& error) {
        return error.code();
    }
    return 0;
}

int restoreCode(std::string_view levelText, std::string_view folder) {
    return codeOf([&] { RestoreLevel(levelText, folder); });
}

}  // namespace bank::test
