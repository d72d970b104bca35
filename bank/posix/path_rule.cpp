// POSIX: this platform's path rule (base/bank_path.h).
#include "bank/base/bank_path.h"

namespace bank {

std::string pathInFolder(std::string_view folder, std::string_view name) {
    return joinPosixPath(folder, name);
}

FolderAndName splitPath(std::string_view path) {
    return splitPosixPath(path);
}

}  // namespace bank
