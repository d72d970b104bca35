/*
 * Reads or writes a whole file through the bank's file calls, turning error codes into message
 * text. Once a file is open, both functions close it even after an error and report the first code
 * that failed. Success is an empty string from the writer and an untouched `failure` from the
 * reader.
 */
#include "qbank/whole_file.h"

#include "bank/error_box_text.h"
#include "bank/file_calls.h"
#include "bank/in_out_error.h"

namespace qbank {
namespace {

std::string messageOf(int code) {
    return bank::errorBoxText(bank::inOutErrorMessage(code));
}

}  // namespace

WholeFile readWholeFile(const std::string& utf8Path) {
    const bank::FileCalls& calls = bank::fileCalls();
    WholeFile file;
    bank::FileHandle handle = 0;
    if (const int code = calls.openReadOnly(utf8Path, handle); code != 0) {
        file.failure = messageOf(code);
        return file;
    }
    std::uint64_t size = 0;
    int code = calls.size(handle, size);
    std::string bytes;
    // Checked before the buffer is sized, so an oversized file costs no memory; one of exactly the
    // limit is accepted.
    if (code == 0 && size > kMaxQuestionFileSize) {
        calls.close(handle);
        file.failure = "larger than 64 MiB, far more than a level's questions";
        return file;
    }
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // Until the end: the file may have grown or shrunk since its size was taken.
    while (code == 0 && got < bytes.size()) {
        std::size_t done = 0;
        code = calls.read(handle, bytes.data() + got, bytes.size() - got, done);
        // No bytes read means the end of a file that shrank, or a failure whose code is reported
        // after the close.
        if (done == 0) {
            break;
        }
        got += done;
    }
    const int closed = calls.close(handle);
    if (code == 0) {
        code = closed;
    }
    if (code != 0) {
        file.failure = messageOf(code);
        return file;
    }
    bytes.resize(got);
    file.bytes = std::move(bytes);
    return file;
}

std::string writeWholeFile(const std::string& utf8Path, const std::string& bytes) {
    const bank::FileCalls& calls = bank::fileCalls();
    bank::FileHandle handle = 0;
    if (const int code = calls.createAlways(utf8Path, handle); code != 0) {
        return messageOf(code);
    }
    std::size_t written = 0;
    int code = 0;
    while (code == 0 && written < bytes.size()) {
        std::size_t done = 0;
        code = calls.write(handle, bytes.data() + written, bytes.size() - written, done);
        // A write that succeeds but moves nothing would repeat forever; treated as a full disk, it
        // ends the loop.
        if (code == 0 && done == 0) {
            code = bank::io_code::kDiskFull;
        }
        written += done;
    }
    const int closed = calls.close(handle);
    // A failed close makes the whole write fail, but does not replace an earlier code.
    if (code == 0) {
        code = closed;
    }
    return code == 0 ? std::string() : messageOf(code);
}

}  // namespace qbank
