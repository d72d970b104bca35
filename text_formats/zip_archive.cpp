/*
 * Writes and reads zip files in memory, using zlib for compression and checksums. writeZip
 * deflates each part behind a local header and collects the matching directory entries, which go
 * at the end. ZipReader works the other way round: its constructor finds the end record, walks the
 * directory and checks where each part lies, and read() then unpacks a part and checks its size
 * and CRC. Failures are put in failure_ and not thrown, so it should be looked at after
 * construction and whenever read() gives nothing.
 */
#include "text_formats/zip_archive.h"

#include <zlib.h>

#include <cstdint>

namespace text_formats {
namespace {

// Numbers in a zip are stored low byte first, so this signature appears in the file as 50 4B 03
// 04, which begins with "PK".
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
// The size of the end record without its comment, and so the size of the smallest possible zip.
constexpr std::size_t kEndSize = 22;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kVersion = 20;
// Years since 1980 from bit 9 up, the month from bit 5, the day below. Month and day count from 1,
// so a plain 0 would be no date. With a fixed date the output does not depend on when it is
// written.
constexpr std::uint16_t kDate1980 = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, 00:00

void put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The caller must make sure that at + 1 is inside the bytes. The cast to uint8_t comes first
// because a char may be signed, and 0xFF would otherwise widen to a negative number.
std::uint32_t get16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8);
}
std::uint32_t get32(std::string_view bytes, std::size_t at) {
    return get16(bytes, at) | (get16(bytes, at + 2) << 16);
}

std::string deflated(std::string_view content) {
    z_stream stream{};
    // Negative window bits ask for raw deflate data, without zlib's header and checksum, which is
    // what a zip holds.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
    // complete; the buffer is then cut to what was written.
    std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

unsigned long crcOf(std::string_view content) {
    return crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.data()),
                 static_cast<uInt>(content.size()));
}

// Ignores the case of ASCII letters, as part names in office packages do; other bytes must be
// equal.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string writeZip(std::span<const ZipPart> parts) {
    std::string zip;
    std::string directory;
    for (const ZipPart& part : parts) {
        const std::string data = deflated(part.content);
        const auto crc = static_cast<std::uint32_t>(crcOf(part.content));
        // Taken before the local header is appended, since the directory entry has to point at
        // that header and not at the data.
        const auto offset = static_cast<std::uint32_t>(zip.size());
        // The local header and the directory entry share most fields in the same order, so one
        // lambda writes both. The order of the calls is the file format: a put16 moved or left out
        // would shift the fields behind it.
        const auto header = [&](std::string& out, bool central) {
            put32(out, central ? kCentralSignature : kLocalSignature);
            if (central) {
                put16(out, kVersion);  // made by
            }
            put16(out, kVersion);  // needed
            put16(out, 0);         // flags
            put16(out, kDeflated);
            put16(out, 0);  // time
            put16(out, kDate1980);
            put32(out, crc);
            put32(out, static_cast<std::uint32_t>(data.size()));
            put32(out, static_cast<std::uint32_t>(part.content.size()));
            put16(out, static_cast<std::uint32_t>(part.name.size()));
            put16(out, 0);  // extra field
            if (central) {
                put16(out, 0);  // comment
                put16(out, 0);  // disk
                put16(out, 0);  // internal attributes
                put32(out, 0);  // external attributes
                put32(out, offset);
            }
            out += part.name;
        };
        header(zip, false);
        zip += data;
        header(directory, true);
    }
    const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    put32(zip, kEndSignature);
    // Two disk numbers, both 0 for a zip in one piece. The count of parts is then written twice,
    // for this disk and for the whole archive, and the last field is the length of an empty
    // comment.
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, static_cast<std::uint32_t>(parts.size()));
    put16(zip, static_cast<std::uint32_t>(parts.size()));
    put32(zip, static_cast<std::uint32_t>(directory.size()));
    put32(zip, directoryOffset);
    put16(zip, 0);
    return zip;
}

ZipReader::ZipReader(std::string_view bytes, const ZipLimits& limits)
    : bytes_(bytes), limits_(limits) {
    // The end record is the last one; a comment of up to 65535 bytes may follow it.
    std::size_t end = std::string_view::npos;
    if (bytes.size() >= kEndSize) {
        // The lowest position worth searching. A file of 100000 bytes is searched down to 100000 -
        // 22 - 65535 = 34443, a small one down to 0.
        const std::size_t lowest =
            bytes.size() - kEndSize > 0xFFFF ? bytes.size() - kEndSize - 0xFFFF : 0;
        // Starts one too high because the condition lowers at before the body runs; the first
        // position tried is size - 22 and the last is lowest itself, without the unsigned index
        // wrapping inside the body.
        for (std::size_t at = bytes.size() - kEndSize + 1; at-- > lowest;) {
            // The signature bytes may also turn up inside a comment, so the record's own comment
            // length must lead exactly to the end of the file.
            if (get32(bytes, at) == kEndSignature &&
                at + kEndSize + get16(bytes, at + 20) == bytes.size()) {
                end = at;
                break;
            }
        }
    }
    if (end == std::string_view::npos) {
        failure_ = "not a zip file (no end of its central directory)";
        return;
    }
    const std::size_t count = get16(bytes, end + 10);
    const std::size_t directorySize = get32(bytes, end + 12);
    std::size_t at = get32(bytes, end + 16);
    // 0xFFFF and 0xFFFFFFFF are the marks by which a 64-bit zip says that the real values are
    // elsewhere. at > end is tested before end - at is formed, which would otherwise wrap.
    if (count == 0xFFFF || at == 0xFFFFFFFF || at > end || directorySize > end - at) {
        failure_ = "a damaged or 64-bit zip directory";
        return;
    }
    if (count > limits.entries) {
        failure_ = std::to_string(count) + " parts in the zip file; at most " +
                   std::to_string(limits.entries) + " are read";
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // 46 bytes is the fixed part of a directory entry. Each step forward is checked against
        // end, so end - at cannot wrap here.
        if (end - at < 46 || get32(bytes, at) != kCentralSignature) {
            failure_ = "a damaged zip directory";
            return;
        }
        ZipEntry entry;
        entry.method = get16(bytes, at + 10);
        entry.crc = get32(bytes, at + 16);
        entry.compressedSize = get32(bytes, at + 20);
        entry.size = get32(bytes, at + 24);
        const std::size_t nameSize = get16(bytes, at + 28);
        // The extra field and the entry's comment, which are stepped over unread.
        const std::size_t skipped = get16(bytes, at + 30) + get16(bytes, at + 32);
        const std::size_t local = get32(bytes, at + 42);
        if (end - at - 46 < nameSize + skipped) {
            failure_ = "a damaged zip directory";
            return;
        }
        entry.name = std::string(bytes.substr(at + 46, nameSize));
        at += 46 + nameSize + skipped;
        // The local header repeats the name and may have an extra field of its own.
        if (local > bytes.size() || bytes.size() - local < 30 ||
            get32(bytes, local) != kLocalSignature) {
            failure_ = "the zip part " + entry.name + " is not where the directory says";
            return;
        }
        // 30 bytes is the fixed part of a local header. For a header at 0 with the name "a.xml"
        // and no extra field, the data begins at 35.
        entry.dataOffset = local + 30 + get16(bytes, local + 26) + get16(bytes, local + 28);
        // Written as a subtraction after the bound check, so that no sum can overflow; read()
        // depends on this range being inside the file.
        if (entry.dataOffset > bytes.size() ||
            bytes.size() - entry.dataOffset < entry.compressedSize) {
            failure_ = "the zip part " + entry.name + " runs past the end of the file";
            return;
        }
        // Two parts of one name: readers differ on which they take (Calc the last, a reader
        // that stops at the first match the first), so a rewritten part would be read as its
        // old text.
        if (find(entry.name) != nullptr) {
            failure_ = "the zip holds two parts named " + entry.name +
                       " (a part rewritten by appending to the zip?); save the file again from "
                       "the spreadsheet";
            // Emptied so that find() offers no part of an archive that has been refused.
            entries_.clear();
            return;
        }
        entries_.push_back(std::move(entry));
    }
}

// The pointer leads into entries_, which is complete once the constructor has run, and is good
// only as long as the reader lives. nullptr means there is no such part.
const ZipEntry* ZipReader::find(std::string_view name) const {
    for (const ZipEntry& entry : entries_) {
        if (sameName(entry.name, name)) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<std::string> ZipReader::read(const ZipEntry& entry) {
    // The declared size is tested before a buffer of that size is allocated.
    if (entry.size > limits_.partSize) {
        failure_ = "the zip part " + entry.name + " holds " + std::to_string(entry.size) +
                   " bytes; at most " + std::to_string(limits_.partSize) + " are read";
        return std::nullopt;
    }
    const std::string_view data = bytes_.substr(entry.dataOffset, entry.compressedSize);
    std::string content;
    if (entry.method == 0) {
        content = std::string(data);
    } else if (entry.method == kDeflated) {
        // One byte more than declared, to notice a part that inflates beyond its size.
        content.assign(entry.size + 1, '\0');
        z_stream stream{};
        if (inflateInit2(&stream, -15) != Z_OK) {
            failure_ = "zlib could not start";
            return std::nullopt;
        }
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = static_cast<uInt>(data.size());
        stream.next_out = reinterpret_cast<Bytef*>(content.data());
        stream.avail_out = static_cast<uInt>(content.size());
        const int status = inflate(&stream, Z_FINISH);
        content.resize(stream.total_out);
        inflateEnd(&stream);
        // Z_STREAM_END means the data ended within the buffer. For a declared size of 100 the
        // buffer has 101 bytes: output of exactly 101 is caught by the size check below, and
        // anything longer stops here.
        if (status != Z_STREAM_END) {
            failure_ = "the zip part " + entry.name + " is damaged (it does not inflate to " +
                       std::to_string(entry.size) + " bytes)";
            return std::nullopt;
        }
    } else {
        failure_ = "the zip part " + entry.name + " is compressed by method " +
                   std::to_string(entry.method) + "; only stored and deflated parts are read";
        return std::nullopt;
    }
    // Applies to stored parts too, whose content so far has just the compressed size the directory
    // gave.
    if (content.size() != entry.size || crcOf(content) != entry.crc) {
        failure_ = "the zip part " + entry.name + " is damaged (its size or checksum differs)";
        return std::nullopt;
    }
    return content;
}

}  // namespace text_formats
