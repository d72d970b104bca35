#pragma once
// Question bank fixtures for qbank's tests, written byte by byte with the record layout the
// tests know on their own (not the core's), and the folders they live in.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qbank::test {

using Bytes = std::vector<std::uint8_t>;

// Text fields: offset of the length byte, and capacity.
struct TextField {
    std::size_t offset;
    std::size_t capacity;
};
inline constexpr TextField kQuestion{8, 150};
inline constexpr std::array<TextField, 4> kAnswers{TextField{159, 25}, TextField{185, 25},
                                                   TextField{211, 25}, TextField{237, 25}};

// Bytes that fill every text field beyond its length (and the gaps and the tail), and that
// therefore must never be shown.
inline constexpr std::string_view kHiddenMarker = "HIDDEN";

// One 280-byte record. Status at 0, Number at 4, Available at 266, little-endian.
class FixtureRecord {
  public:
    static constexpr std::size_t kSize = 280;

    FixtureRecord(std::uint16_t status, std::uint32_t number, std::uint8_t available);

    // Sets the field's length byte and its first characters (raw bytes, Windows-1250).
    FixtureRecord& text(TextField field, std::string_view characters);
    FixtureRecord& question(std::string_view characters) { return text(kQuestion, characters); }
    FixtureRecord& answer(std::size_t number, std::string_view characters) {
        return text(kAnswers[number - 1], characters);
    }
    // A length byte as stored, whatever the field's capacity.
    FixtureRecord& lengthByte(TextField field, std::uint8_t length);

    const std::array<std::uint8_t, kSize>& bytes() const { return bytes_; }

  private:
    std::array<std::uint8_t, kSize> bytes_{};
};

// The bytes of a file holding these records, then `tail` (a partial record, say).
Bytes bankBytes(const std::vector<FixtureRecord>& records, std::string_view tail = {});
// `count` records with Status 1 and Available 0, numbered from 1.
std::vector<FixtureRecord> plainRecords(std::size_t count);

Bytes readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const Bytes& bytes);

// Every file below a folder (relative path -> bytes), to prove that nothing changed.
std::map<std::string, Bytes> folderSnapshot(const std::filesystem::path& folder);

// A fresh folder under the system's temporary folder holding an empty `bank` subfolder,
// removed with everything in it at the end (write permissions given back first).
class TestFolder {
  public:
    TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path bank() const { return root_ / "bank"; }

  private:
    std::filesystem::path root_;
};

// Removes every write permission from a file or folder.
void makeReadOnly(const std::filesystem::path& path);

// True when this process is not held back by file permissions (root on POSIX), so a test of
// read-only files would prove nothing; such a test must fail, never pass quietly.
bool processIgnoresFilePermissions();

// The file name of standard input ("/dev/stdin"), or empty where there is none.
std::string standardInputDevice();

// The lines of a text, without their ends ("\r\n" or "\n").
std::vector<std::string> linesOf(std::string_view text);
// A line with runs of blanks made single, for comparing table rows.
std::string squeezed(std::string_view line);

}  // namespace qbank::test
