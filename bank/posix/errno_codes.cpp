// POSIX: the one place where errno values become the layer's error codes.
#include "bank/posix/errno_codes.h"

#include <cerrno>

namespace bank {

int ioCodeFromErrno(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
            return 2;  // ERROR_FILE_NOT_FOUND: "File not found"
        case ENOTDIR:
            return 3;  // ERROR_PATH_NOT_FOUND: "Invalid filename"
        case EMFILE:
        case ENFILE:
            return 4;  // ERROR_TOO_MANY_OPEN_FILES: "Too many open files"
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return 5;  // ERROR_ACCESS_DENIED: "File access denied"
        case EBADF:
            return 6;  // ERROR_INVALID_HANDLE
        case ENOMEM:
            return 8;  // ERROR_NOT_ENOUGH_MEMORY
        case EXDEV:
            return 17;  // ERROR_NOT_SAME_DEVICE
        case EBUSY:
        case ETXTBSY:
            return 32;  // ERROR_SHARING_VIOLATION
        case EAGAIN:
            return 33;  // ERROR_LOCK_VIOLATION
        case EEXIST:
            return 80;  // ERROR_FILE_EXISTS
        case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
        case EOPNOTSUPP:
#endif
        case ENOSYS:
            return 50;  // ERROR_NOT_SUPPORTED
        case EINVAL:
            return 87;  // ERROR_INVALID_PARAMETER
        case ENOSPC:
            return 112;  // ERROR_DISK_FULL (a write that fails outright; 101 is a short write)
        case ENAMETOOLONG:
            return 206;  // ERROR_FILENAME_EXCED_RANGE
        case EFBIG:
            return 223;  // ERROR_FILE_TOO_LARGE
        case EINTR:
            return 995;  // ERROR_OPERATION_ABORTED
        case EIO:
            return 1117;  // ERROR_IO_DEVICE
        case EDQUOT:
            return 1295;  // ERROR_DISK_QUOTA_EXCEEDED
        case ELOOP:
            return 1921;  // ERROR_CANT_RESOLVE_FILENAME
        default:
            return 31;  // ERROR_GEN_FAILURE: no closer Windows meaning
    }
}

}  // namespace bank
