#include "qbank/levels/bank_file_target.h"

#include "bank/base/bank_path.h"
#include "bank/base/level_file_name.h"

namespace qbank {

std::string BankFileTarget::description() const {
    return byLevel ? "level " + level + " (" + name + ")" : name;
}

BankFileTarget levelTarget(std::string_view level, std::string_view folder) {
    BankFileTarget target;
    target.byLevel = true;
    target.level = std::string(level);
    target.name = bank::levelFileName(level);
    target.path = bank::pathInFolder(folder, target.name);
    target.levelFileName = target.name;
    return target;
}

std::string notALevel(std::string_view argument) {
    return "'" + std::string(argument) +
           "' is not a level: a level is a prize amount such as 500, whose file is dane500.dat "
           "in the bank's folder (--dir)";
}

namespace {

// A level file's name or path, or a name of a rewrite's leftovers (a temporary file or a
// backup of a level file, which a person may want to look at before settling it).
bool namesAFile(std::string_view argument) {
    const std::string name = bank::splitPath(argument).name;
    return argument.ends_with(".dat") || name.find(".~qr") != std::string::npos ||
           name.find(".~qc") != std::string::npos || name.starts_with("~qr");
}

}  // namespace

BankFileTarget levelOrFileTarget(std::string_view argument, std::string_view folder) {
    if (!namesAFile(argument)) {
        return levelTarget(argument, folder);
    }
    BankFileTarget target;
    target.name = std::string(argument);
    target.path = bank::pathInFolder(folder, argument);
    target.levelFileName = bank::splitPath(argument).name;
    if (const std::size_t leftover = target.levelFileName.find(".~qr");
        leftover != std::string::npos && leftover != 0) {
        target.levelFileName.resize(leftover);
    }
    return target;
}

}  // namespace qbank
