// POSIX: stat's device and inode; rename(2), which replaces a link itself.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "bank/errno_codes.h"
#include "qbank/platform/file_identity.h"

namespace qbank {

std::optional<FileIdentity> fileIdentity(const std::string& utf8Path) {
    struct stat status {};
    // stat follows links, so a link and its target give the same pair; a link whose target is gone
    // gives nothing.
    if (::stat(utf8Path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

bool isLink(const std::string& utf8Path) {
    struct stat status {};
    // lstat looks at the link itself, so a dangling link still counts as one, while a missing path
    // gives false.
    return ::lstat(utf8Path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

int renameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : bank::ioCodeFromErrno(errno);
}

}  // namespace qbank
