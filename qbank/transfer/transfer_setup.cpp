/*
 * Settles the question file's format and the bank file a transfer works on, writing any reason for
 * refusal to `err` and returning nothing. The two level functions differ only in the target
 * function and hint they hand to bankFile, which checks the folder, then resolves the argument.
 * The format function sets no exit status, so its caller has to pick one for an empty result.
 */
#include "qbank/transfer/transfer_setup.h"

#include "bank/in_out_error.h"
#include "qbank/levels/bank_folder.h"
#include "qbank/text/exit_status.h"

namespace qbank {

std::optional<QuestionFormat> transferFormat(const std::string& formatOption,
                                             const std::string& fileName, TextOut& err) {
    // The option wins over the name: --format json with a file called a.csv gives JSON, and the
    // ending is not looked at.
    if (!formatOption.empty()) {
        const std::optional<QuestionFormat> chosen = formatOfOptionValue(formatOption);
        if (!chosen) {  // the option's own rule lets no other value through
            err << "qbank: --format " << formatOption << ": give csv, json or xlsx\n";
        }
        return chosen;
    }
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

namespace {

// `exitStatus` is written only on failure, so it tells something only when the result is empty.
std::optional<BankFileTarget> bankFile(
    const std::string& argument, const std::string& folder, TextOut& err, int& exitStatus,
    BankFileTarget (*target)(std::string_view, std::string_view), std::string_view hint) {
    if (!usableBankFolder(folder, err)) {
        exitStatus = kExitUsage;
        return std::nullopt;
    }
    try {
        // Only EInOutError becomes a message; other exceptions pass through to the caller.
        return target(argument, folder);
    } catch (const bank::EInOutError&) {
        err << "qbank: " << notALevel(argument) << hint << '\n';
        exitStatus = kExitUsage;
        return std::nullopt;
    }
}

}  // namespace

std::optional<BankFileTarget> transferLevelFile(const std::string& level, const std::string& folder,
                                                TextOut& err, int& exitStatus) {
    return bankFile(level, folder, err, exitStatus, levelTarget, "");
}

std::optional<BankFileTarget> transferSourceFile(const std::string& levelOrFile,
                                                 const std::string& folder, TextOut& err,
                                                 int& exitStatus) {
    return bankFile(levelOrFile, folder, err, exitStatus, levelOrFileTarget,
                    "; a question bank file is named by its path, ending in .dat");
}

}  // namespace qbank
