/*
 * Reads CSV in one pass over a cursor that knows its line and column, and quotes single fields for
 * writing. parseCsv drives the rows and separators, while readField takes one field and stops in
 * front of the separator without consuming it. The first malformed place ends the parse: the rows
 * completed before it stay in the document, the row in progress is dropped.
 */
#include "qbank/csv_text.h"

#include <cstdint>

#include "qbank/text_cursor.h"

namespace qbank {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

CsvError errorAt(const TextCursor& cursor, std::string message) {
    return {cursor.line(), cursor.column(), std::move(message)};
}

// Reads one field; false with `error` set when it is malformed.
bool readField(TextCursor& cursor, CsvField& field, std::optional<CsvError>& error) {
    field.line = cursor.line();
    field.column = cursor.column();
    if (cursor.peek() != '"' || cursor.atEnd()) {
        while (!cursor.atEnd()) {
            const char c = cursor.peek();
            if (c == ',' || c == '\n' || c == '\r') {
                return true;
            }
            if (c == '"') {
                error = errorAt(cursor, "a quote in a field that does not start with one");
                return false;
            }
            field.text.push_back(c);
            cursor.skip(1);
        }
        return true;
    }
    field.quoted = true;
    // Noted at the opening quote, because an unclosed field runs to the end of the input, where a
    // position would help nobody.
    const CsvError opened{field.line, field.column, "a quoted field is not closed"};
    cursor.skip(1);
    for (;;) {
        if (cursor.atEnd()) {
            error = opened;
            return false;
        }
        const char c = cursor.peek();
        if (c == '"') {
            // A doubled quote stands for one: "a""b" gives a"b. A single one closes the field.
            if (cursor.peek(1) == '"' && cursor.has(1)) {
                field.text.push_back('"');
                cursor.skip(2);
                continue;
            }
            cursor.skip(1);
            break;
        }
        field.text.push_back(c);
        cursor.skip(1);
    }
    const char next = cursor.peek();
    if (!cursor.atEnd() && next != ',' && next != '\n' && next != '\r') {
        error = errorAt(cursor, "a closing quote must be followed by a comma or a line end");
        return false;
    }
    return true;
}

}  // namespace

CsvDocument parseCsv(std::string_view bytes, const CsvLimits& limits) {
    CsvDocument document;
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    TextCursor cursor(bytes);
    while (!cursor.atEnd()) {
        // Tested only while input is left, so a file of exactly limits.rows rows does not set
        // moreRows.
        if (document.rows.size() >= limits.rows) {
            document.moreRows = true;
            return document;
        }
        CsvRow row;
        row.line = cursor.line();
        for (;;) {
            CsvField field;
            if (!readField(cursor, field, document.error)) {
                return document;
            }
            ++row.fieldCount;
            // Fields beyond the limit are parsed and counted but not stored, so fieldCount can
            // exceed fields.size().
            if (row.fields.size() < limits.fieldsPerRow) {
                row.fields.push_back(std::move(field));
            }
            if (cursor.atEnd()) {
                break;
            }
            const char c = cursor.peek();
            // Goes round again even at the end of input: "a," gives two fields, the second empty.
            if (c == ',') {
                cursor.skip(1);
                continue;
            }
            if (c == '\r') {
                if (cursor.peek(1) != '\n' || !cursor.has(1)) {
                    document.error = errorAt(cursor, "a carriage return without a line feed");
                    return document;
                }
                cursor.skip(2);
            } else {
                cursor.skip(1);  // '\n'
            }
            break;
        }
        document.rows.push_back(std::move(row));
    }
    return document;
}

std::string csvField(std::string_view text) {
    // Quotes only where the text would break the row, so a"b becomes "a""b" and plain text stays
    // as it is.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted.push_back('"');
        }
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

}  // namespace qbank
