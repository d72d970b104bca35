#pragma once
// What import, diff and add settle alike before either compares or writes: the level's file, and
// the records of the file to import, read and checked.

#include <string>
#include <string_view>
#include <vector>

#include "qbank/formats/question_file.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/text/refusal.h"
#include "qbank/transfer/import_options.h"

namespace qbank {

struct ImportSource {
    BankFileTarget target;
    std::string fileName;        // the file to import as messages name it ("standard input" for -)
    ImportedQuestions imported;  // without problems
    std::vector<std::string> warnings;  // whole lines for standard error, read but not refused
};

// What reads the source: an import or an add also refuses a level text that is none of the
// prize levels and has no file, unless options.newLevel; an add's file is a pack of new
// questions, whose header may leave out columns (formats/row_columns.h).
enum class SourceUse { kImport, kDiff, kAdd };

// What is then not done: "imported", "compared", "added".
std::string_view pastTense(SourceUse use);

// Refused, with every problem, when the options, the level or the file will not do.
OrRefusal<ImportSource> readImportSource(const ImportOptions& options, SourceUse use);

// The file that an import of the level replaces: the level's file, or a backup that the
// import's clean-up puts back under the level's name first.
std::string fileBeforeImport(const BankFileTarget& target);

}  // namespace qbank
