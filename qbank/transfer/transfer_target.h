#pragma once
// What export, import and diff settle first, before any of them touches a file: the question
// file's format and the level's bank file.

#include <string>

#include "qbank/formats/question_file.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/text/refusal.h"

namespace qbank {

// The format --format names; else the one the file name ends in; else CSV when there is no
// file name (an export to standard output). Refused when the name ends in none of .csv,
// .json and .xlsx.
OrRefusal<QuestionFormat> transferFormat(const std::string& formatOption,
                                         const std::string& fileName);

// The level's bank file in the --dir folder (empty: the working folder). Refused when the
// folder or the level will not do.
OrRefusal<BankFileTarget> transferLevelFile(const std::string& level, const std::string& folder);

// The same for a file that is only read: a level, or any bank file named by its path (a
// backup included, so that a person can look at it in a spreadsheet before settling it).
OrRefusal<BankFileTarget> transferSourceFile(const std::string& levelOrFile,
                                             const std::string& folder);

}  // namespace qbank
