// The .xlsx form of a level's records: one sheet with the columns of the CSV form.
#include "qbank/question_file.h"
#include "qbank/spreadsheet_text.h"
#include "text_formats/xlsx_sheet.h"

namespace qbank {

using namespace text_formats;  // the formats these rows are written in
namespace {

// These columns become number cells. The others are written as text cells, so that an answer such
// as "1/2" or "0012" is not turned into a date or a number.
bool isNumberField(std::size_t field) {
    const auto which = static_cast<RowField>(field);
    return which == RowField::Status || which == RowField::Number || which == RowField::Extra ||
           which == RowField::Available;
}

}  // namespace

// Row 0 of the sheet is the header, so rows[r] goes to sheet[r + 1], which a spreadsheet shows as
// row r + 2.
std::string writeQuestionXlsx(std::span<const RecordRow> rows, std::string_view sheetName) {
    std::vector<SheetRow> sheet(rows.size() + 1);
    for (std::size_t i = 0; i < kRowFieldCount; ++i) {
        sheet[0].cells.push_back({SheetCell::Kind::Text, rowFieldName(static_cast<RowField>(i))});
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < kRowFieldCount; ++i) {
            sheet[r + 1].cells.push_back(
                {isNumberField(i) ? SheetCell::Kind::Number : SheetCell::Kind::Text,
                 rows[r].values[i]});
        }
    }
    return writeXlsx(sheet, sheetName);
}

// Problems are placed by cell name, with line and column left 0, so describeProblem prints the
// cell.
ImportedQuestions readQuestionXlsx(std::string_view bytes) {
    ImportedQuestions result;
    SheetLimits limits;
    // The header, the most records a level holds, and one more row, so that a sheet with too many
    // is noticed.
    limits.rows = 1 + kMaxImportedRecords + 1;
    // Must stay equal to kRowFieldCount: the record loop below uses a cell's position as an index
    // into values.values.
    limits.columns = kRowFieldCount;
    const SheetDocument document = readXlsx(bytes, limits);
    if (document.error) {
        result.problems.push_back({0, 0, 0, "", document.error->message, document.error->cell});
        return result;
    }
    if (document.rows.empty()) {
        result.problems.push_back(
            {0, 0, 0, "", "the sheet is empty; its first row must be the header", ""});
        return result;
    }
    const SheetRow& header = document.rows[0];
    for (std::size_t i = 0; i < kRowFieldCount; ++i) {
        const char* name = rowFieldName(static_cast<RowField>(i));
        // Checked cell by cell, stopping at the first mismatch. The row number and the cell count
        // are tested before the text, so a missing cell is never read. When the first row found is
        // row 2, the problem names the first cell of row 1 and says that it is empty.
        if (header.number != 1 || i >= header.cells.size() || header.cells[i].text != name) {
            const std::string found = header.number != 1 || i >= header.cells.size()
                                          ? "is empty"
                                          : "holds '" + header.cells[i].text + "'";
            result.problems.push_back({0, 0, 0, "",
                                       std::string("the first row must be the header; this cell "
                                                   "must hold '") +
                                           name + "', but it " + found,
                                       cellName(1, i)});
            return result;
        }
    }
    for (std::size_t index = 1; index < document.rows.size(); ++index) {
        const SheetRow& row = document.rows[index];
        // The header has index 0, so the first record is number 1. Cell names use row.number
        // instead, the sheet's own row number, because that is what the user sees.
        const std::size_t recordNumber = index;
        if (recordNumber > kMaxImportedRecords) {
            result.problems.push_back({0, 0, 0, "", tooManyRecords(), cellName(row.number, 0)});
            return result;
        }
        RecordRow values;
        // A row may have fewer cells than there are columns; the fields without a cell stay empty
        // strings.
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            values.values[i] = row.cells[i].text;
        }
        std::vector<FieldProblem> problems;
        result.records.push_back(recordFromRow(values, problems, &result.replacedLeftovers));
        // Appends to the problems that recordFromRow found, and looks at the cell texts themselves
        // rather than at the record made from them.
        refuseSpreadsheetErrors(values, problems);
        for (const FieldProblem& problem : problems) {
            result.problems.push_back(
                {0, 0, recordNumber, rowFieldName(problem.field), problem.message,
                 cellName(row.number, static_cast<std::size_t>(problem.field))});
        }
    }
    // Reached only when the loop did not already stop at one record too many, so the message is
    // not given twice.
    if (document.moreRows) {
        result.problems.push_back({0, 0, 0, "", tooManyRecords(), ""});
    }
    return result;
}

}  // namespace qbank
