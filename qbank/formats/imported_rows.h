#pragma once
// What every reader of a question file does with its rows once it has their values, whatever
// the format: counts them against what a level holds, turns each into its record, places each
// problem at its field, and, for a file that passed through a spreadsheet, refuses error
// values and notes texts that may be what the spreadsheet left in place of others.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "qbank/formats/question_file.h"
#include "qbank/formats/record_row.h"

namespace qbank {

class ImportedRows {
  public:
    ImportedRows(ImportedQuestions& result, bool fromSpreadsheet)
        : result_(result), fromSpreadsheet_(fromSpreadsheet) {}

    // The number of the record that the next row holds; nothing, with the problem at
    // `rowPlace` (which names no record), when a level holds no more.
    std::optional<std::size_t> next(const ImportProblem& rowPlace);

    // The row of the record `next` numbered: its record, and its problems (those the reader
    // found first, in `problems`) each at its field's place; `numbered` false for a pack's
    // row that left its number out.
    void add(const RecordRow& row, std::vector<FieldProblem> problems,
             const std::function<ImportProblem(RowField)>& placeOf, bool numbered = true);

  private:
    ImportedQuestions& result_;
    bool fromSpreadsheet_;
    std::size_t record_ = 0;
};

}  // namespace qbank
