#pragma once
// EInOutError: the one exception of every question bank file error. It carries the
// operating system's error code (or one of the record file layer's own codes) and the
// message that the code selects.

#include <stdexcept>
#include <string>

namespace bank {

// Codes the layer reports. Operating system codes are Windows' (errno values are mapped to
// them on POSIX); 100, 101 and kTooManyRecords belong to the layer itself.
namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;  // message "Invalid filename"
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kSharingViolation = 32;
inline constexpr int kLockViolation = 33;
inline constexpr int kNotSupported = 50;
inline constexpr int kFileExists = 80;
inline constexpr int kInvalidParameter = 87;
inline constexpr int kReadBeyondEnd = 100;  // a read delivered less than a whole record
inline constexpr int kDiskFull = 101;       // a write stored less than a whole record
inline constexpr int kInvalidNumericInput = 106;
inline constexpr int kInvalidName = 123;    // Windows' ERROR_INVALID_NAME
inline constexpr int kAlreadyExists = 183;  // a move onto a name that is taken
inline constexpr int kFileNameTooLong = 206;
inline constexpr int kUnableToRemoveReplaced = 1175;  // a replace that left both files as they were
// A replace whose new file could not take the level's name once the old one had moved to the
// backup name; the old one is back by the time the layer reports it.
inline constexpr int kUnableToMoveReplacement2 = 1177;
// A file holding more records than QuestionSlots has slots. Bit 29 marks an
// application-defined code, so no operating system code can ever be mistaken for it.
inline constexpr int kTooManyRecords = 0x20000001;
// Every name a rewrite may give its temporary file (or a replace its backup) is taken.
inline constexpr int kNoFreeName = 0x20000002;
// The level file has a second name of ours (a leftover name): rewriting it in place would
// rewrite that file too, so it is refused.
inline constexpr int kSecondName = 0x20000003;
// A commit of several levels cannot start: the journal of another is in the folder.
inline constexpr int kCommitPending = 0x20000004;
// A level file changed (or another writer is replacing it) since the writer planned against
// it: nothing was written.
inline constexpr int kLevelChanged = 0x20000005;
// The folder's file system takes no locks: a commit of several levels cannot be made safe there.
inline constexpr int kLocksUnsupported = 0x20000006;
}  // namespace io_code

// No file under the name, or no folder on the way to it.
inline bool isMissing(int code) {
    return code == io_code::kFileNotFound || code == io_code::kPathNotFound;
}

// A new name that another file has taken: a move or a create that never overwrites.
inline bool isTaken(int code) {
    return code == io_code::kFileExists || code == io_code::kAlreadyExists;
}

// A call that the file system or the kernel does not offer (a folder flush, a rename that
// never overwrites): EINVAL or ENOTSUP on POSIX.
inline bool isUnsupported(int code) {
    return code == io_code::kInvalidParameter || code == io_code::kNotSupported;
}

class EInOutError : public std::runtime_error {
  public:
    explicit EInOutError(int code);
    // An error whose message must say more than its code does (which file holds what).
    EInOutError(int code, const std::string& message);
    int code() const noexcept { return code_; }

  private:
    int code_;
};

// The message shown for an error code: "File not found" for 2, ..., "I/O error <code>" otherwise.
std::string inOutErrorMessage(int code);

}  // namespace bank
