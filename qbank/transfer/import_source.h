#pragma once
// What import and diff settle alike before either compares or writes: the level's file, and
// the records of the file to import, read and checked.

#include <optional>
#include <string>

#include "qbank/commands/import_command.h"
#include "qbank/formats/question_file.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/text/text_out.h"

namespace qbank {

struct ImportSource {
    BankFileTarget target;
    std::string fileName;        // the file to import as messages name it ("standard input" for -)
    ImportedQuestions imported;  // without problems
};

// Nothing, with every problem on `err` and the exit status in `exitStatus`, when the options,
// the level or the file will not do; `verb` says what is then not done ("imported",
// "compared"). An import (`forImport`) also refuses a level text that is none of the prize
// levels and has no file, unless options.newLevel.
std::optional<ImportSource> readImportSource(const ImportOptions& options, bool forImport,
                                             const char* verb, TextOut& err, int& exitStatus);

}  // namespace qbank
