#pragma once
// Helpers of the question bank core's tests: a private bank folder per test (which the
// operations are told to use: no test changes the working directory), file bytes, record
// fixtures and a scope in which some platform calls are replaced.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bank/files/file_calls.h"
#include "bank/records/question_record.h"

namespace bank::test {

using ByteVector = std::vector<std::uint8_t>;

// A text case of a table, shown in test names by its label (the text itself may hold bytes
// that do not belong in a name).
struct LabelledText {
    std::string label;
    std::string text;
};
inline void PrintTo(const LabelledText& value, std::ostream* out) {
    *out << value.label;
}

// A fresh empty folder, removed with everything in it on destruction.
class TempBankFolder {
  public:
    TempBankFolder();
    TempBankFolder(const TempBankFolder&) = delete;
    TempBankFolder& operator=(const TempBankFolder&) = delete;
    ~TempBankFolder();

    // The folder as the library takes it: UTF-8.
    const std::string& path() const { return utf8_; }
    const std::filesystem::path& fsPath() const { return path_; }
    // A file in the folder, as the library names it (UTF-8).
    std::string file(std::string_view name) const;
    // The names in the folder.
    std::set<std::string> entries() const;

  private:
    std::filesystem::path path_;
    std::string utf8_;
};

ByteVector readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const ByteVector& bytes);

// A UTF-8 name as a path.
std::filesystem::path pathOf(std::string_view utf8);

// A record whose every byte is set and nearly every byte differs from its neighbours
// (byte i is (i * 37 + seed) mod 251), with short string lengths well below their capacity so
// that bytes beyond each length are present; then Status and Available as given.
QuestionRecord distinctRecord(std::uint16_t status, std::uint8_t available, std::uint8_t seed);

ByteVector bytesOf(const std::vector<QuestionRecord>& records);

// `count` distinct records with Status 1, Available 0.
std::vector<QuestionRecord> statusOneRecords(std::size_t count);

// The file a restore should leave: the records whose Status is 1, with Available 1.
ByteVector restoredBytes(const std::vector<QuestionRecord>& records);

// The code of the EInOutError that `operation` raises, or 0 when it raises none.
int codeOf(const std::function<void()>& operation);
// The code RestoreLevel(levelText, folder) fails with, or 0 when it succeeds.
int restoreCode(std::string_view levelText, std::string_view folder);

// Removes every write permission from the file.
void makeReadOnly(const std::filesystem::path& file);

// True when this process is not held back by file permissions (root on POSIX), so a
// read-only file cannot be tested; such a test must fail, never pass or skip quietly.
bool processIgnoresFilePermissions();

}  // namespace bank::test
