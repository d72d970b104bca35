#pragma once
// The zip container of office documents, as bytes in memory: written deflated with fixed
// times, so that the same parts always make the same bytes; read from its central directory,
// stored or deflated parts only, every offset and size checked against the bytes given and
// every part's size limited before it is inflated. No I/O.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace text_formats {

struct ZipPart {
    std::string name;  // "xl/workbook.xml"
    std::string content;
};

std::string writeZip(std::span<const ZipPart> parts);

struct ZipLimits {
    std::size_t entries = 1000;
    std::size_t partSize = 64u << 20;  // uncompressed, per part read
};

struct ZipEntry {
    std::string name;
    std::size_t method = 0;
    std::size_t compressedSize = 0;
    std::size_t size = 0;
    std::size_t dataOffset = 0;  // of the compressed bytes
    unsigned long crc = 0;
};

class ZipReader {
  public:
    // Reads the directory; failure() tells why it could not.
    explicit ZipReader(std::string_view bytes, const ZipLimits& limits = {});

    const std::string& failure() const { return failure_; }
    // The entry of that name (compared without regard to ASCII case, as part names are).
    const ZipEntry* find(std::string_view name) const;
    // The part's bytes; nothing, with failure() set, when it cannot be read whole.
    std::optional<std::string> read(const ZipEntry& entry);

  private:
    std::string_view bytes_;
    ZipLimits limits_;
    std::vector<ZipEntry> entries_;
    std::string failure_;
};

}  // namespace text_formats
