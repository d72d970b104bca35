// The CSV form of a level's records.
#include <algorithm>
#include <optional>
#include <utility>

#include "qbank/formats/imported_rows.h"
#include "qbank/formats/question_file.h"
#include "text_formats/ascii_text.h"
#include "text_formats/csv_text.h"
#include "text_formats/utf8_text.h"

namespace qbank {

using namespace text_formats;  // the formats these rows and listings are written in
namespace {

std::string headerLine() {
    std::string line;
    for (std::size_t i = 0; i < kRowFieldCount; ++i) {
        line += (i == 0 ? "" : ",");
        line += rowFieldName(static_cast<RowField>(i));
    }
    return line;
}

// The columns of a first row that is the header `rule` wants, with what differs otherwise.
std::optional<RowColumnMap> headerOf(const CsvRow& row, RowColumns rule, std::string& problem) {
    if (row.fieldCount != row.fields.size()) {
        problem = std::to_string(row.fieldCount) + " fields, more than any header has";
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const CsvField& field : row.fields) {
        names.push_back(field.text);
    }
    return headerColumns(names, rule, problem);
}

// How a first row that is not the header differs from it, by the first field that does.
std::string headerDifference(const CsvRow& row) {
    for (std::size_t i = 0; i < kRowFieldCount; ++i) {
        const std::string_view name = rowFieldName(static_cast<RowField>(i));
        const std::string number = "field " + std::to_string(i + 1);
        if (i >= row.fields.size()) {
            return number + " (" + std::string(name) + ") is missing: the header has only " +
                   std::to_string(row.fieldCount) + (row.fieldCount == 1 ? " field" : " fields");
        }
        const std::string& text = row.fields[i].text;
        if (text == name) {
            continue;
        }
        if (equalIgnoringAsciiCase(text, name)) {
            return number + " is '" + text + "', not '" + std::string(name) +
                   "': the header's names are written in lowercase";
        }
        return number + " is '" + text + "', not '" + std::string(name) + "'";
    }
    const bool emptyBeyond = row.fields.size() == row.fieldCount &&
                             std::all_of(row.fields.begin() + kRowFieldCount, row.fields.end(),
                                         [](const CsvField& field) { return field.text.empty(); });
    const std::size_t extra = row.fieldCount - kRowFieldCount;
    return emptyBeyond ? std::to_string(extra) + " empty " + (extra == 1 ? "field" : "fields") +
                             " after raw (separators at the line's end, as Excel adds to "
                             "rows): delete them from every line"
                       : std::to_string(extra) + (extra == 1 ? " field" : " fields") +
                             " after raw, which no column has";
}

}  // namespace

std::string writeQuestionCsv(std::span<const RecordRow> rows) {
    std::string csv(kUtf8ByteOrderMark);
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

namespace {

// The separator is the one that makes the first row the header: a comma, or what a
// spreadsheet saves in a locale whose decimal mark is a comma (a semicolon), or in
// "Unicode text" (a tab). Failing a header, the one that splits the first row most is meant.
char separatorOf(std::string_view bytes, const CsvLimits& headerOnly, RowColumns rule) {
    char separator = ',';
    std::size_t mostFields = 0;
    std::string problem;
    for (const char candidate : {',', ';', '\t'}) {
        const CsvDocument first = parseCsv(bytes, headerOnly, candidate);
        if (!first.rows.empty() && headerOf(first.rows[0], rule, problem)) {
            return candidate;
        }
        if (!first.rows.empty() && first.rows[0].fieldCount > mostFields) {
            mostFields = first.rows[0].fieldCount;
            separator = candidate;
        }
    }
    return separator;
}

// The problem of a document whose first row is not the header `rule` wants; nothing when
// only the document's own error is to be told.
std::optional<ImportProblem> headerProblem(std::string_view bytes, const CsvDocument& document,
                                           const CsvLimits& headerOnly, char separator,
                                           RowColumns rule) {
    if (document.rows.empty()) {
        if (document.error) {
            return std::nullopt;  // told as the document's own error
        }
        return ImportProblem{.line = 1, .message = "no header line (" + headerLine() + ")"};
    }
    const CsvDocument first = parseCsv(bytes, headerOnly, separator);
    if (rule == RowColumns::Pack) {
        std::string difference;
        headerOf(first.rows.at(0), rule, difference);
        return ImportProblem{
            .line = document.rows[0].line,
            .message = "the first line must be the header: " + packHeaderRule() +
                       " (separated by commas, semicolons or tabs), but " + difference,
        };
    }
    return ImportProblem{
        .line = document.rows[0].line,
        .message = "the first line must be the header " + headerLine() +
                   " (its fields separated by commas, semicolons or tabs), but its " +
                   headerDifference(first.rows.at(0)),
    };
}

// Every row after the header, as records or problems, each field from the column that
// `columns` gives it; whether there were more rows than a level holds.
bool readRecordRows(const CsvDocument& document, const RowColumnMap& columns,
                    ImportedQuestions& result) {
    ImportedRows rows(result, true);
    for (std::size_t index = 1; index < document.rows.size(); ++index) {
        const CsvRow& row = document.rows[index];
        const std::optional<std::size_t> recordNumber = rows.next({.line = row.line});
        if (!recordNumber) {
            return true;
        }
        if (row.fieldCount != columns.count) {
            result.problems.push_back({
                .line = row.line,
                .record = *recordNumber,
                .message = std::to_string(row.fieldCount) + " fields, but " +
                           std::to_string(columns.count) + " columns are expected",
            });
            continue;
        }
        const RecordRow values = rowFromColumns(
            columns, [&row](std::size_t column) -> const std::string& {
                return row.fields[column].text;
            });
        rows.add(
            values, {},
            [&row, &columns](RowField field) {
                const CsvField& at = row.fields[*columns.columnOf[static_cast<std::size_t>(field)]];
                return ImportProblem{.line = at.line, .column = at.column};
            },
            columns.has(RowField::Number));
    }
    return false;
}

}  // namespace

ImportedQuestions readQuestionCsv(std::string_view bytes, RowColumns rule) {
    ImportedQuestions result;
    CsvLimits limits;
    // The header, the records a level holds, and one more to tell that there are too many.
    limits.rows = 1 + kMaxImportedRecords + 1;
    limits.fieldsPerRow = kRowFieldCount;
    CsvLimits headerOnly = limits;
    headerOnly.rows = 1;
    // Enough fields to tell what differs in a first row that is not the header.
    headerOnly.fieldsPerRow = 4 * kRowFieldCount;
    const char separator = separatorOf(bytes, headerOnly, rule);
    const CsvDocument document = parseCsv(bytes, limits, separator);
    std::string difference;
    const std::optional<RowColumnMap> columns =
        document.rows.empty() ? std::nullopt : headerOf(document.rows[0], rule, difference);
    if (!columns) {
        if (std::optional<ImportProblem> problem =
                headerProblem(bytes, document, headerOnly, separator, rule)) {
            result.problems.push_back(std::move(*problem));
            return result;
        }
    }
    const bool tooMany = readRecordRows(document, columns.value_or(exportColumns()), result);
    if (document.moreRows && !tooMany) {
        result.problems.push_back({.message = tooManyRecords()});
    }
    if (document.error && !tooMany) {
        result.problems.push_back({.line = document.error->line,
                                   .column = document.error->column,
                                   .message = document.error->message});
    }
    return result;
}

}  // namespace qbank
