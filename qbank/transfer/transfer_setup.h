#pragma once
// What export and import settle alike before either touches a file: the question file's
// format and the level's bank file.

#include <optional>
#include <string>

#include "qbank/formats/question_file.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/text/text_out.h"

namespace qbank {

// The format --format names; else the one the file name ends in; else CSV when there is no
// file name (an export to standard output). Nothing, with the reason on `err`, when the name
// ends in neither .csv nor .json.
std::optional<QuestionFormat> transferFormat(const std::string& formatOption,
                                             const std::string& fileName, TextOut& err);

// The level's bank file in the --dir folder (empty: the working folder). Nothing, with the
// reason on `err` and the exit status in `exitStatus`, when the folder or the level will not do.
std::optional<BankFileTarget> transferLevelFile(const std::string& level, const std::string& folder,
                                                TextOut& err, int& exitStatus);

// The same for a file that is only read: a level, or any bank file named by its path (a
// backup included, so that a person can look at it in a spreadsheet before settling it).
std::optional<BankFileTarget> transferSourceFile(const std::string& levelOrFile,
                                                 const std::string& folder, TextOut& err,
                                                 int& exitStatus);

}  // namespace qbank
