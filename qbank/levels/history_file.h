#pragma once
// One file of the history, written as the level files are kept: whole or not at all. And the
// bytes of a file read whole, which the history compares before it removes anything.

#include <optional>
#include <span>
#include <string>

#include "bank/files/file_fingerprint.h"
#include "bank/records/question_record.h"

namespace qbank {

// Writes `records` as the new file `path`: a temporary file beside it (held by its writer),
// flushed, moved onto the name only if the name is free, then the folder flushed. Never in
// place. The first failing step raises EInOutError (io_code::kFileExists or kAlreadyExists
// when the name was taken), and nothing is left under `path` nor under the temporary name.
void writeHistoryFile(const std::string& path, std::span<const bank::QuestionRecord> records);

struct FileBytes {
    std::string bytes;
    std::optional<bank::FileFingerprint> fingerprint;  // the file as it was read
};

// The whole content of the file at `path`, read-only; nothing when it cannot be read.
std::optional<FileBytes> readFileBytes(const std::string& path);

}  // namespace qbank
