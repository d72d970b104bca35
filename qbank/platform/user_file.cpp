#include "qbank/platform/user_file.h"

#include "bank/base/in_out_error.h"
#include "bank/files/file_calls.h"
#include "qbank/platform/input_file.h"
#include "text_formats/error_box_text.h"

namespace qbank {
namespace {

// ERROR_FILE_TOO_LARGE, also the code of POSIX's EFBIG.
constexpr int kFileTooLarge = 223;

std::string messageOf(int code) {
    if (code == kFileTooLarge) {
        return "larger than the file size this process may write (a limit such as ulimit -f); "
               "raise the limit, or write to standard output";
    }
    return text_formats::errorBoxText(bank::inOutErrorMessage(code));
}

// Writes all of `bytes` to the open file; 0 or the error code.
int writeAll(bank::FileHandle handle, const std::string& bytes) {
    const bank::FileCalls& calls = bank::fileCalls();
    std::size_t written = 0;
    while (written < bytes.size()) {
        std::size_t done = 0;
        if (const int code =
                calls.write(handle, bytes.data() + written, bytes.size() - written, done);
            code != 0) {
            return code;
        }
        if (done == 0) {
            return bank::io_code::kDiskFull;
        }
        written += done;
    }
    return 0;
}

}  // namespace

WholeFile readWholeFile(const std::string& utf8Path) {
    WholeFile file;
    InputFile input;
    if (const int code = input.open(utf8Path); code != 0) {
        file.failure = messageOf(code);
        return file;
    }
    // To its end, whatever a size would say: a pipe has none, and a file may be growing.
    std::string bytes;
    constexpr std::size_t kChunk = 1 << 16;
    for (;;) {
        const std::size_t got = bytes.size();
        bytes.resize(got + kChunk);
        std::size_t done = 0;
        if (const int code = input.read(bytes.data() + got, kChunk, done); code != 0) {
            file.failure = messageOf(code);
            return file;
        }
        bytes.resize(got + done);
        if (done == 0) {
            break;
        }
        if (bytes.size() > kMaxQuestionFileSize) {
            file.failure = "larger than 64 MiB, far more than a level's questions; nothing read";
            return file;
        }
    }
    file.bytes = std::move(bytes);
    return file;
}

std::string writeWholeFile(const std::string& utf8Path, const std::string& bytes) {
    const bank::FileCalls& calls = bank::fileCalls();
    // Beside the file, so that the rename stays on one file system.
    const std::string temporary =
        utf8Path + ".~qb" + std::to_string(bank::currentProcessId()) + ".tmp";
    bank::FileHandle handle = 0;
    if (const int code = calls.createNew(temporary, handle); code != 0) {
        return messageOf(code);
    }
    int code = writeAll(handle, bytes);
    if (code == 0) {
        code = calls.flush(handle);
    }
    if (code != 0) {
        calls.close(handle);
    } else {
        try {
            // The replace closes the handle itself, whatever it returns.
            code = calls.replace(handle, temporary, utf8Path);
            if (code == bank::kReplaceNotApplicable) {
                // A link, or a file of several names: the new file takes this name alone,
                // never writing through it to a file that other names share.
                code = calls.renameOver(temporary, utf8Path);
            }
        } catch (const bank::EInOutError& error) {
            // The output's old content is where the message says; ours is made again by
            // another export.
            calls.remove(temporary);
            return text_formats::errorBoxText(error.what());
        }
    }
    // Only while the temporary name still holds our file: after a replace that took it, the
    // name is free, and a file that stands there now is another process's.
    if (code != 0) {
        calls.remove(temporary);
    }
    return code != 0 ? messageOf(code) : std::string();
}

}  // namespace qbank
