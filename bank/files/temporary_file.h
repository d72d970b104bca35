#pragma once
// A temporary file in the same folder as a question bank file, into which the bank's new
// content is written before it takes the bank's place. It removes itself unless released,
// and its writer holds it (FileCalls::createNew) for as long as it is open.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bank/files/file_fingerprint.h"
#include "bank/files/record_file.h"

namespace bank {

// Longest temporary name, in bytes and in UTF-16 units alike: it leaves room under the 255
// that file systems allow for a Windows replace's backup suffix ("b15").
inline constexpr std::size_t kMaxTemporaryNameLength = 250;

// Longest temporary path (folder and name), in UTF-16 units: Windows' path limit (MAX_PATH less
// its end) less the room for a replace's backup suffix ("b15"). The same on every platform, so
// that native and Windows writers on one folder name their files alike.
inline constexpr std::size_t kMaxTemporaryPathLength = 259 - 3;

// The front of the short form of the temporary names of the level file named `fileName`:
// "~qr" and eight hexadecimal digits of a hash of the name, then ".".
std::string shortTemporaryPrefix(std::string_view fileName);

// The temporary name for the level file at `path` (folder and name): "<path>.~qr<process id>",
// then "-1", "-2", ... for further attempts; when that name would be longer than
// kMaxTemporaryNameLength, or the whole path longer than kMaxTemporaryPathLength, the short
// form "<folder>~qr<hash>.<process id>[-<attempt>]".
std::string temporaryFileName(const std::string& path, std::uint32_t processId, int attempt);

class TemporaryFile {
  public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Creates a new file beside `path` under a name nobody uses: 0, or the error that kept it
    // from being made (io_code::kNoFreeName when every name is taken). A name refused as
    // "access denied" may be one still being deleted (Windows): the next name is tried, and
    // only when every name is refused so is the folder.
    int create(const std::string& path);

    RecordFile& file() { return file_; }
    const std::string& name() const { return file_.name(); }

    // Hands the open file's handle over (to a replace, which closes it), noting first what the
    // file is, so that remove() can still tell it from another file under its name.
    FileHandle handOver();

    // Closes (quietly) and removes the file now, if the name still holds the file it made: a
    // file found there in its place (another's, or one that cannot be told apart) is left
    // where it is.
    void remove() noexcept;
    // The file has taken another name: it is no longer this object's to remove.
    void release() noexcept { created_ = false; }

  private:
    RecordFile file_;
    std::optional<FileFingerprint> handedOver_;
    bool created_ = false;
};

}  // namespace bank
