#pragma once
// A temporary file in the same folder as a question bank file, into which the bank's new
// content is written before it takes the bank's place. It removes itself unless released.

#include <cstdint>
#include <string>

#include "bank/record_file.h"

namespace bank {

// "<name>.~qr<process id>", then "-1", "-2", ... for further attempts.
std::string temporaryFileName(const std::string& name, std::uint32_t processId, int attempt);

class TemporaryFile {
  public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Creates a new file beside `name` under a name nobody uses. False when no temporary
    // file can be made there.
    bool create(const std::string& name);

    RecordFile& file() { return file_; }
    const std::string& name() const { return file_.name(); }

    // Closes (quietly) and removes the file now.
    void remove() noexcept;
    // The file has taken another name: it is no longer this object's to remove.
    void release() noexcept { created_ = false; }

  private:
    RecordFile file_;
    bool created_ = false;
};

}  // namespace bank
