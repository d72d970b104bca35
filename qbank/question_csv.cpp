// The CSV form of a level's records.
#include <algorithm>

#include "qbank/csv_text.h"
#include "qbank/question_file.h"

namespace qbank {
namespace {

// U+FEFF in UTF-8. Spreadsheet programs tell by it that a CSV file is UTF-8; without it accented
// letters may be read in a local code page.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string headerLine() {
    std::string line;
    for (std::size_t i = 0; i < kRowFieldCount; ++i) {
        line += (i == 0 ? "" : ",");
        line += rowFieldName(static_cast<RowField>(i));
    }
    return line;
}

// Names must match exactly, in order and in case, because readQuestionCsv takes the fields by
// position: a swapped pair of columns would otherwise put texts into the wrong fields.
bool isHeader(const CsvRow& row) {
    if (row.fieldCount != kRowFieldCount) {
        return false;
    }
    for (std::size_t i = 0; i < kRowFieldCount; ++i) {
        if (row.fields[i].text != rowFieldName(static_cast<RowField>(i))) {
            return false;
        }
    }
    return true;
}

// A line with nothing on it at all.
bool isEmptyLine(const CsvRow& row) {
    // A line holding just "" is not empty: its one field is quoted, so it goes on to the field
    // count check and is reported there.
    return row.fieldCount == 1 && !row.fields[0].quoted && row.fields[0].text.empty();
}

}  // namespace

// The columns follow the order of RowField, the same order that isHeader demands, so an exported
// file can be imported again.
std::string writeQuestionCsv(std::span<const RecordRow> rows) {
    std::string csv(kByteOrderMark);
    csv += headerLine() + "\r\n";
    for (const RecordRow& row : rows) {
        for (std::size_t i = 0; i < kRowFieldCount; ++i) {
            csv += (i == 0 ? "" : ",");
            csv += csvField(row.values[i]);
        }
        csv += "\r\n";
    }
    return csv;
}

ImportedQuestions readQuestionCsv(std::string_view bytes) {
    ImportedQuestions result;
    CsvLimits limits;
    // The header, the records a level holds, and one more to tell that there are too many.
    limits.rows = 1 + kMaxImportedRecords + 1;
    limits.fieldsPerRow = kRowFieldCount;
    const CsvDocument document = parseCsv(bytes, limits);

    std::size_t index = 0;
    while (index < document.rows.size() && isEmptyLine(document.rows[index])) {
        ++index;
    }
    // With no rows and a parse error, the missing header is not reported: control falls through to
    // the end, where the parse error tells the real cause.
    if (index == document.rows.size() && !document.error) {
        result.problems.push_back({1, 0, 0, "", "no header line (" + headerLine() + ")"});
        return result;
    }
    if (index < document.rows.size()) {
        const CsvRow& header = document.rows[index++];
        if (!isHeader(header)) {
            result.problems.push_back(
                {header.line, 0, 0, "", "the first line must be the header " + headerLine()});
            return result;
        }
    }

    std::size_t recordNumber = 0;
    for (; index < document.rows.size(); ++index) {
        const CsvRow& row = document.rows[index];
        if (isEmptyLine(row)) {
            continue;
        }
        ++recordNumber;
        if (recordNumber > kMaxImportedRecords) {
            result.problems.push_back({row.line, 0, 0, "",
                                       "more than " + std::to_string(kMaxImportedRecords) +
                                           " records; a level holds at most " +
                                           std::to_string(kMaxImportedRecords)});
            break;
        }
        // The row keeps its number but adds no record, so after such a row result.records is
        // shorter than recordNumber.
        if (row.fieldCount != kRowFieldCount) {
            result.problems.push_back({row.line, 0, recordNumber, "",
                                       std::to_string(row.fieldCount) + " fields, but " +
                                           std::to_string(kRowFieldCount) +
                                           " columns are expected"});
            continue;
        }
        RecordRow values;
        for (std::size_t i = 0; i < kRowFieldCount; ++i) {
            values.values[i] = row.fields[i].text;
        }
        std::vector<FieldProblem> problems;
        // The record is added even when it has problems, so a caller must look at result.problems
        // before it uses the records.
        result.records.push_back(recordFromRow(values, problems));
        for (const FieldProblem& problem : problems) {
            // The field's own position, not the row's: a quoted field may hold line breaks, so
            // later fields can start on a later line. The cast relies on RowField values being
            // column indexes.
            const CsvField& field = row.fields[static_cast<std::size_t>(problem.field)];
            result.problems.push_back({field.line, field.column, recordNumber,
                                       rowFieldName(problem.field), problem.message});
        }
    }
    // Comes last, after the problems of the rows read before the error, and as record 0 because it
    // belongs to the file.
    if (document.error) {
        result.problems.push_back(
            {document.error->line, document.error->column, 0, "", document.error->message});
    }
    return result;
}

}  // namespace qbank
