/*
 * Picks a question file's format and resolves a bank file, printing nothing itself. Each function
 * returns either the value or a refusal carrying the finished message, which the caller reports.
 * The level functions pass their target function and hint to bankFile, where a refused folder ends
 * the work before the argument is resolved.
 */
#include "qbank/transfer/transfer_target.h"

#include <optional>

#include "bank/base/in_out_error.h"
#include "qbank/levels/bank_folder.h"

namespace qbank {

OrRefusal<QuestionFormat> transferFormat(const std::string& formatOption,
                                         const std::string& fileName) {
    if (!formatOption.empty()) {
        const std::optional<QuestionFormat> chosen = formatOfOptionValue(formatOption);
        if (!chosen) {  // the option's own rule lets no other value through
            RefusalText why;
            why << "qbank: --format " << formatOption << ": give csv, json or xlsx\n";
            return refusal(why);
        }
        // Dereferenced so that the result holds the format itself; the empty case has already
        // returned as a refusal.
        return *chosen;
    }
    if (fileName.empty()) {
        return QuestionFormat::Csv;
    }
    const std::optional<QuestionFormat> named = formatOfFileName(fileName);
    if (!named) {
        RefusalText why;
        why << "qbank: " << fileName
            << ": the name ends in none of .csv, .json and .xlsx; give --format\n";
        return refusal(why);
    }
    return *named;
}

namespace {

// `hint` follows the notALevel text with no separator added, so a non-empty one brings its own ";
// ".
OrRefusal<BankFileTarget> bankFile(const std::string& argument, const std::string& folder,
                                   BankFileTarget (*target)(std::string_view, std::string_view),
                                   std::string_view hint) {
    // This variable hides the function refusal() only within the if; the catch below calls the
    // function again.
    if (std::optional<Refusal> refusal = bankFolderRefusal(folder)) {
        return *refusal;
    }
    try {
        return target(argument, folder);
    } catch (const bank::EInOutError&) {
        RefusalText why;
        why << "qbank: " << notALevel(argument) << hint << '\n';
        return refusal(why);
    }
}

}  // namespace

OrRefusal<BankFileTarget> transferLevelFile(const std::string& level, const std::string& folder) {
    return bankFile(level, folder, levelTarget, "");
}

OrRefusal<BankFileTarget> transferSourceFile(const std::string& levelOrFile,
                                             const std::string& folder) {
    return bankFile(levelOrFile, folder, levelOrFileTarget,
                    "; a question bank file is named by its path, ending in .dat");
}

}  // namespace qbank
