/*
 * Turns the error codes of the fileCalls() table into EInOutError and keeps the state of one open
 * file. A name is bound first, one of the opening methods then goes through openWith, and reads
 * and writes advance position_ by the bytes moved until close or release clears open_. That flag
 * alone decides whether the destructor still has a handle to close.
 */
#include "bank/files/record_file.h"

#include <utility>

#include "bank/base/in_out_error.h"

namespace bank {
namespace {

void check(int code) {
    if (code != 0) {
        throw EInOutError(code);
    }
}

}  // namespace

void RecordFile::requireOpen() const {
    if (!open_) {
        // What the platform reports for a handle that is not open; it also keeps a closed
        // variable from ever reaching descriptor 0.
        throw EInOutError(io_code::kInvalidHandle);
    }
}

RecordFile::~RecordFile() {
    if (open_) {
        fileCalls().close(handle_);
    }
}

void RecordFile::bind(std::string name) {
    if (open_) {
        // Cleared before the call, so the destructor cannot close the same handle again; the
        // close's own result is dropped here.
        open_ = false;
        fileCalls().close(handle_);
    }
    name_ = std::move(name);
}

// Closes a file still open, then stores the handle and resets the position only once `call` has
// succeeded, so a failed open leaves the variable closed.
void RecordFile::openWith(const std::function<int(const std::string&, FileHandle&)>& call) {
    if (open_) {
        bind(name_);
    }
    FileHandle handle = 0;
    check(call(name_, handle));
    handle_ = handle;
    position_ = 0;
    open_ = true;
}

void RecordFile::openForReading() {
    openWith(fileCalls().openExisting);
}

void RecordFile::create() {
    openWith(fileCalls().createAlways);
}

void RecordFile::createNew() {
    openWith(fileCalls().createNew);
}

void RecordFile::openReadOnly() {
    openWith(fileCalls().openReadOnly);
}

bool RecordFile::atEnd() {
    requireOpen();
    std::uint64_t size = 0;
    check(fileCalls().size(handle_, size));
    return position_ >= size;
}

std::uint64_t RecordFile::bytesLeft() {
    requireOpen();
    std::uint64_t size = 0;
    check(fileCalls().size(handle_, size));
    // Both numbers are unsigned: with position 560 in a file since cut to 280, a plain subtraction
    // would wrap to a huge count.
    return size > position_ ? size - position_ : 0;
}

void RecordFile::read(QuestionRecord& record) {
    requireOpen();
    std::size_t done = 0;
    check(fileCalls().read(handle_, record.bytes().data(), QuestionRecord::kSize, done));
    // Counted before the length test: a partial record of 100 bytes still moves the position by
    // 100, in step with the handle.
    position_ += done;
    if (done < QuestionRecord::kSize) {
        throw EInOutError(io_code::kReadBeyondEnd);
    }
}

std::size_t RecordFile::readSome(QuestionRecord& record) {
    requireOpen();
    std::size_t done = 0;
    check(fileCalls().read(handle_, record.bytes().data(), QuestionRecord::kSize, done));
    position_ += done;
    return done;
}

bool RecordFile::readUnlessAtEnd(QuestionRecord& record) {
    const std::size_t done = readSome(record);
    if (done == 0) {
        return false;
    }
    if (done < QuestionRecord::kSize) {
        throw EInOutError(io_code::kReadBeyondEnd);
    }
    return true;
}

void RecordFile::write(const QuestionRecord& record) {
    requireOpen();
    std::size_t done = 0;
    check(fileCalls().write(handle_, record.bytes().data(), QuestionRecord::kSize, done));
    position_ += done;
    if (done < QuestionRecord::kSize) {
        throw EInOutError(io_code::kDiskFull);
    }
}

void RecordFile::flush() {
    requireOpen();
    check(fileCalls().flush(handle_));
}

FileHandle RecordFile::release() {
    requireOpen();
    open_ = false;
    return handle_;
}

void RecordFile::close() {
    requireOpen();
    // Cleared before check can throw, so a failed close is not repeated by the destructor.
    open_ = false;
    check(fileCalls().close(handle_));
}

}  // namespace bank
