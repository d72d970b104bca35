#pragma once
// Question bank files for the window tests: a temporary working folder and 280-byte records
// whose every byte is set, so that any change besides the availability flag shows.

#include <cstdint>
#include <string>
#include <vector>

namespace uitest {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kRecordSize = 280;
inline constexpr std::size_t kAvailableOffset = 266;

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::wstring& path() const { return path_; }
    std::wstring file(const std::wstring& name) const { return path_ + L"\\" + name; }

  private:
    std::wstring path_;
};

// A record with the given Status (little-endian int16 at offset 0), Available 0 and every
// other byte derived from seed.
Bytes questionRecord(std::int16_t status, std::uint8_t seed);
// The record as a restore writes it back: Available set to 1, nothing else changed.
Bytes restored(Bytes record);
Bytes joined(const std::vector<Bytes>& records);

void writeBytes(const std::wstring& path, const Bytes& bytes);
Bytes readBytes(const std::wstring& path);
bool fileExists(const std::wstring& path);

std::wstring levelFileName(const std::wstring& level);

}  // namespace uitest
