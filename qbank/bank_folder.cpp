#include "qbank/bank_folder.h"

#include <filesystem>
#include <system_error>

#include "qbank/text_out.h"
#include "qbank/utf8_path.h"

namespace qbank {

bool usableBankFolder(const std::string& folder, TextOut& err) {
    if (folder.empty()) {
        return true;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(pathFromUtf8(folder), error)) {
        err << "qbank: " << folder << ": no such folder\n";
        return false;
    }
    return true;
}

}  // namespace qbank
