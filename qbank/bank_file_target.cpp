/*
 * Turns a level name or a .dat file name into a target: its path under the bank folder and the
 * words messages use for it.
 */
#include "qbank/bank_file_target.h"

#include "qbank/utf8_path.h"
#include "bank/level_file_name.h"

namespace qbank {

std::string BankFileTarget::description() const {
    return byLevel ? "level " + level + " (" + name + ")" : name;
}

BankFileTarget levelTarget(std::string_view level, const std::filesystem::path& folder) {
    BankFileTarget target;
    target.byLevel = true;
    target.level = std::string(level);
    target.name = bank::levelFileName(level);
    target.path = folder / pathFromUtf8(target.name);
    return target;
}

BankFileTarget levelOrFileTarget(std::string_view argument, const std::filesystem::path& folder) {
    // The ending is compared exactly: "x.dat" names a file, "x.DAT" is taken as a level.
    if (!argument.ends_with(".dat")) {
        return levelTarget(argument, folder);
    }
    BankFileTarget target;
    target.name = std::string(argument);
    target.path = folder / pathFromUtf8(argument);
    return target;
}

}  // namespace qbank
