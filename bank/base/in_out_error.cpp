/*
 * Builds the exception from a code, taking its text from inOutErrorMessage unless the caller
 * supplies one. The code is stored beside the text, so callers can branch on code() without
 * reading the message.
 */
#include "bank/base/in_out_error.h"

#include "bank/records/question_slots.h"

namespace bank {

EInOutError::EInOutError(int code) : std::runtime_error(inOutErrorMessage(code)), code_(code) {}

// The given text replaces the standard one entirely; a caller that wants both has to put them
// together itself.
EInOutError::EInOutError(int code, const std::string& message)
    : std::runtime_error(message), code_(code) {}

std::string inOutErrorMessage(int code) {
    switch (code) {
        case io_code::kFileNotFound:
            return "File not found";
        case io_code::kPathNotFound:
            return "Invalid filename";
        case io_code::kTooManyOpenFiles:
            return "Too many open files";
        case io_code::kAccessDenied:
            return "File access denied";
        case io_code::kReadBeyondEnd:
            return "Read beyond end of file";
        case io_code::kDiskFull:
            return "Disk full";
        case io_code::kInvalidNumericInput:
            return "Invalid numeric input";
        case io_code::kTooManyRecords:
            // The limit is taken from QuestionSlots, so the text follows the capacity if that
            // changes.
            return "Too many records: more than " + std::to_string(QuestionSlots::kCapacity);
        case io_code::kNoFreeName:
            return "No free name for a temporary file beside the level file";
        case io_code::kSecondName:
            return "The level file has a second name beside it and cannot be rewritten in place";
        case io_code::kLevelChanged:
            return "The level file changed since it was checked; nothing was written";
        case io_code::kLocksUnsupported:
            return "The folder's file system does not support locks";
        default:
            // Codes without a case land here with their decimal value: kSharingViolation gives
            // "I/O error 32", and kCommitPending, 0x20000004, gives "I/O error 536870916".
            return "I/O error " + std::to_string(code);
    }
}

}  // namespace bank
