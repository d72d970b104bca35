/*
 * Rewrites a level file with every record marked available, as a yardstick for the restore's
 * speed. Both entry points read the file into the caller's buffer, close it, set the flags in
 * memory and share one write-back; they differ only in how many bytes go into each call. Any
 * failed step throws, which ends the measurement.
 */
#include "durable_copy_baseline.h"

#include <algorithm>
#include <stdexcept>

#include "bank/files/file_calls.h"
#include "bank/base/in_out_error.h"
#include "bank/records/question_record.h"
#include "bank/records/question_slots.h"

namespace bank::bench {
namespace {

void check(int code, const char* step) {
    if (code != 0) {
        throw std::runtime_error(std::string("baseline: ") + step + " failed with " +
                                 std::to_string(code));
    }
}

void writeBackDurably(const std::string& name, const std::vector<unsigned char>& buffer,
                      std::size_t bytes, std::size_t callSize) {
    const FileCalls& calls = platformFileCalls();
    FileHandle file = 0;
    const std::string temporary = name + ".~base";
    check(calls.createNew(temporary, file), "create");
    // With callSize equal to bytes this is one write; 840 bytes at 280 per call make three. An
    // empty file makes none, so a callSize of 0 never loops.
    for (std::size_t offset = 0; offset < bytes; offset += callSize) {
        std::size_t done = 0;
        check(calls.write(file, buffer.data() + offset, std::min(callSize, bytes - offset), done),
              "write");
    }
    // The data is flushed before the rename, so the real name never points to content still
    // waiting to be written. The folder flush then makes the rename itself durable.
    check(calls.flush(file), "flush");
    check(calls.replace(file, temporary, name), "replace");
    // As the restore does: a file system that offers no folder flush is no failure.
    const int folderFlush = calls.syncFolder(name);
    check(folderFlush == io_code::kInvalidParameter || folderFlush == io_code::kNotSupported
              ? 0
              : folderFlush,
          "folder flush");
}

void markAvailable(std::vector<unsigned char>& buffer, std::size_t bytes) {
    // Starts at the flag's place in the first record and steps a whole record at a time, staying
    // below the bytes really read.
    for (std::size_t offset = record_field::Available; offset < bytes;
         offset += QuestionRecord::kSize) {
        buffer[offset] = 1;
    }
}

}  // namespace

void rewriteDurably(const std::string& name, std::vector<unsigned char>& buffer) {
    const FileCalls& calls = platformFileCalls();
    FileHandle file = 0;
    check(calls.openExisting(name, file), "open");
    std::uint64_t size = 0;
    check(calls.size(file, size), "size");
    buffer.resize(size);
    std::size_t done = 0;
    check(calls.read(file, buffer.data(), buffer.size(), done), "read");
    check(calls.close(file), "close");
    markAvailable(buffer, done);
    writeBackDurably(name, buffer, done, done);
}

void rewriteDurablyByRecord(const std::string& name, std::vector<unsigned char>& buffer) {
    const FileCalls& calls = platformFileCalls();
    FileHandle file = 0;
    check(calls.openExisting(name, file), "open");
    buffer.resize(QuestionSlots::kCapacity * QuestionRecord::kSize);
    std::size_t bytes = 0;
    // Starting done at a full record lets the first read happen. A short or empty read is still
    // added to bytes, then ends the loop: two records read as 280, 280, 0 and give 560.
    for (std::size_t done = QuestionRecord::kSize;
         done == QuestionRecord::kSize && bytes < buffer.size(); bytes += done) {
        check(calls.read(file, buffer.data() + bytes, QuestionRecord::kSize, done), "read");
    }
    check(calls.close(file), "close");
    markAvailable(buffer, bytes);
    writeBackDurably(name, buffer, bytes, QuestionRecord::kSize);
}

}  // namespace bank::bench
