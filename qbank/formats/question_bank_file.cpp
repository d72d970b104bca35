/*
 * Recognizes the file names of prize levels and words an imported bank's problems as one list of
 * lines, the bank's own first and then each level's in order.
 */
#include "qbank/formats/question_bank_file.h"

#include "bank/records/prize_levels.h"

namespace qbank {

std::string prizeLevelFileOf(std::string_view name) {
    std::string lowered;
    for (const char c : name) {
        // Only A to Z are lowered, without regard to the locale; other bytes pass unchanged.
        lowered.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    for (const std::uint32_t amount : bank::PrizeLevels) {
        // The whole name must match: for an amount of 500, "DANE500.DAT" gives "dane500.dat",
        // while "dane0500.dat" does not match.
        if (lowered == "dane" + std::to_string(amount) + ".dat") {
            return lowered;
        }
    }
    return {};
}

std::vector<std::string> describeBankProblems(std::string_view fileName, const ImportedBank& bank,
                                              bool sheets) {
    std::vector<std::string> lines;
    for (const ImportProblem& problem : bank.problems) {
        lines.push_back(describeProblem(fileName, problem));
    }
    for (const ImportedLevel& level : bank.levels) {
        // A sheet's cells are its own; a JSON file's lines are the whole file's, and the
        // level is said after them.
        const std::string where =
            sheets ? std::string(fileName) + ", sheet " + level.place : std::string(fileName);
        for (const ImportProblem& problem : level.questions.problems) {
            lines.push_back(describeProblem(where, problem) +
                            (sheets ? "" : " (in the level " + level.fileName + ")"));
        }
    }
    return lines;
}

}  // namespace qbank
