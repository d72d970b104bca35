/*
 * Chooses a question file's format and finds a level's bank file, returning nothing when either
 * fails. The level function checks the folder before it resolves the level in it, and sets the
 * exit status on failure. The format function leaves that status to its caller.
 */
#include "qbank/transfer_setup.h"

#include "bank/in_out_error.h"
#include "qbank/bank_folder.h"
#include "qbank/exit_status.h"

namespace qbank {

std::optional<QuestionFormat> transferFormat(const std::string& formatOption,
                                             const std::string& fileName, TextOut& err) {
    if (!formatOption.empty()) {
        const std::optional<QuestionFormat> chosen = formatOfOptionValue(formatOption);
        if (!chosen) {  // the option's own rule lets no other value through
            err << "qbank: --format " << formatOption << ": give csv, json or xlsx\n";
        }
        return chosen;
    }
    // CSV is the fallback only when neither an option nor a name was given; a given option has
    // already returned.
    if (fileName.empty()) {
        return QuestionFormat::Csv;
    }
    const std::optional<QuestionFormat> named = formatOfFileName(fileName);
    if (!named) {
        err << "qbank: " << fileName
            << ": the name ends in none of .csv, .json and .xlsx; give --format\n";
    }
    return named;
}

std::optional<BankFileTarget> transferLevelFile(const std::string& level, const std::string& folder,
                                                TextOut& err, int& exitStatus) {
    if (!usableBankFolder(folder, err)) {
        exitStatus = kExitUsage;
        return std::nullopt;
    }
    // A bad level arrives as EInOutError and becomes a usage failure here; other exceptions pass
    // on.
    try {
        return levelTarget(level, folder);
    } catch (const bank::EInOutError&) {
        err << "qbank: " << notALevel(level) << '\n';
        exitStatus = kExitUsage;
        return std::nullopt;
    }
}

}  // namespace qbank
