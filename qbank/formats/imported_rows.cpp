/*
 * Turns a reader's rows into records and located problems in one shared result: next numbers a
 * row, and its add must come before the following next, since problems are placed under the number
 * still held in record_.
 */
#include "qbank/formats/imported_rows.h"

#include "qbank/formats/spreadsheet_text.h"

namespace qbank {

std::optional<std::size_t> ImportedRows::next(const ImportProblem& rowPlace) {
    if (record_ == kMaxImportedRecords) {
        ImportProblem problem = rowPlace;
        problem.record = 0;
        problem.message = tooManyRecords();
        result_.problems.push_back(std::move(problem));
        return std::nullopt;
    }
    // Counts rows that never reach add too: the CSV reader skips one with a wrong field count, so
    // record_ can run ahead of the records kept.
    return ++record_;
}

void ImportedRows::add(const RecordRow& row, std::vector<FieldProblem> problems,
                       const std::function<ImportProblem(RowField)>& placeOf, bool numbered) {
    if (!numbered) {
        // Taken before the push below, so the size is this record's zero-based index.
        result_.unnumbered.push_back(result_.records.size());
    }
    result_.records.push_back(recordFromRow(row, problems, &result_.replacedLeftovers));
    if (fromSpreadsheet_) {
        refuseSpreadsheetErrors(row, problems);
        for (const RowField field : kTextFields) {
            if (const auto lookAlike = spreadsheetLookAlike(row[field])) {
                ImportProblem place = placeOf(field);
                place.record = record_;
                place.field = rowFieldName(field);
                result_.lookAlikes.add(*lookAlike, describePlace(place), row[field]);
            }
        }
    }
    for (const FieldProblem& problem : problems) {
        ImportProblem located = placeOf(problem.field);
        located.record = record_;
        located.field = rowFieldName(problem.field);
        located.message = problem.message;
        result_.problems.push_back(std::move(located));
    }
}

}  // namespace qbank
