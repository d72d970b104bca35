// Windows: this platform's path rule (base/bank_path.h).
#include "bank/base/bank_path.h"

namespace bank {

std::string pathInFolder(std::string_view folder, std::string_view name) {
    return joinWindowsPath(folder, name);
}

FolderAndName splitPath(std::string_view path) {
    return splitWindowsPath(path);
}

}  // namespace bank
