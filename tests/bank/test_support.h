#pragma once
// Helpers of the question bank core's tests: a private working folder per test, file bytes,
// record fixtures and a scope in which some platform calls are replaced.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bank/file_calls.h"
#include "bank/question_record.h"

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

// Creates a fresh empty folder, makes it the working directory, and on destruction goes
// back to the previous working directory and removes the folder with everything in it.
class TempWorkingDirectory {
  public:
    TempWorkingDirectory();
    TempWorkingDirectory(const TempWorkingDirectory&) = delete;
    TempWorkingDirectory& operator=(const TempWorkingDirectory&) = delete;
    ~TempWorkingDirectory();

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

ByteVector readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const ByteVector& bytes);

// The names in the working directory.
std::set<std::string> folderEntries();

// A record whose every byte is set and nearly every byte differs from its neighbours
// (byte i is (i * 37 + seed) mod 251), with short string lengths well below their capacity so
// that bytes beyond each length are present; then Status and Available as given.
QuestionRecord distinctRecord(std::uint16_t status, std::uint8_t available, std::uint8_t seed);

ByteVector bytesOf(const std::vector<QuestionRecord>& records);

// `count` distinct records with Status 1, Available 0.
std::vector<QuestionRecord> statusOneRecords(std::size_t count);

// The file a restore should leave: the records whose Status is 1, with Available 1.
ByteVector restoredBytes(const std::vector<QuestionRecord>& records);

// The code RestoreLevel(levelText) fails with, or 0 when it succeeds.
int restoreCode(std::string_view levelText);

// Replaces some of the layer's platform calls for the life of the object; the calls in
// effect before are restored afterwards. `original()` are those replaced calls, to delegate to.
class FileCallsOverride {
  public:
    FileCallsOverride() : saved_(fileCalls()) {}
    FileCallsOverride(const FileCallsOverride&) = delete;
    FileCallsOverride& operator=(const FileCallsOverride&) = delete;
    ~FileCallsOverride() { fileCalls() = saved_; }

    FileCalls& calls() { return fileCalls(); }
    const FileCalls& original() const { return saved_; }

  private:
    FileCalls saved_;
};

// Removes every write permission from the file.
void makeReadOnly(const std::filesystem::path& file);

// True when this process is not held back by file permissions (root on POSIX), so a
// read-only file cannot be tested; such a test must fail, never pass or skip quietly.
bool processIgnoresFilePermissions();

}  // namespace bank::test
