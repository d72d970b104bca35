/*
 * Turns CSV bytes into rows of unquoted fields, and quotes single fields for writing. One cursor
 * runs forward through the text: the row loop has each field read up to its delimiter, then
 * consumes that separator or line end itself. The first malformed field or line end stops the
 * reading, and its unfinished row is dropped while the rows before it are kept. Writing a field
 * shares no state with reading.
 */
#include "text_formats/csv_text.h"

#include <cstdint>

#include "text_formats/text_cursor.h"
#include "text_formats/utf8_text.h"

namespace text_formats {
namespace {

const char* separatorName(char separator) {
    return separator == ','    ? "a comma"
           : separator == ';'  ? "a semicolon"
           : separator == '\t' ? "a tab"
                               : "the separator";
}

// Takes the cursor's present place, so it must be called before the offending character is
// skipped.
CsvError errorAt(const TextCursor& cursor, std::string message) {
    return {cursor.line(), cursor.column(), std::move(message)};
}

// Reads one field; false with `error` set when it is malformed.
bool readField(TextCursor& cursor, char separator, CsvField& field,
               std::optional<CsvError>& error) {
    field.line = cursor.line();
    field.column = cursor.column();
    // At the end of the input this branch gives an empty field and succeeds, which is how "a,"
    // gets its second field.
    if (cursor.peek() != '"' || cursor.atEnd()) {
        while (!cursor.atEnd()) {
            const char c = cursor.peek();
            if (c == separator || c == '\n' || c == '\r') {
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
    // The error is prepared here because an unclosed quote is noticed only at the end of the
    // input, far from the place to correct.
    const CsvError opened{field.line, field.column, "a quoted field is not closed"};
    cursor.skip(1);
    for (;;) {
        if (cursor.atEnd()) {
            error = opened;
            return false;
        }
        const char c = cursor.peek();
        if (c == '"') {
            // Two quotes stand for one: "a""b" in the input gives a"b. A single one closes the
            // field.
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
    // Only looks at what follows the closing quote; the delimiter is left for parseCsv, as it is
    // after an unquoted field.
    const char next = cursor.peek();
    if (!cursor.atEnd() && next != separator && next != '\n' && next != '\r') {
        error = errorAt(cursor, std::string("a closing quote must be followed by ") +
                                    separatorName(separator) + " or a line end");
        return false;
    }
    return true;
}

}  // namespace

CsvDocument parseCsv(std::string_view bytes, const CsvLimits& limits, char separator) {
    CsvDocument document;
    // Removed before the cursor is made, so the mark is not part of the first field and does not
    // hide a quote that opens it.
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    }
    TextCursor cursor(bytes);
    while (!cursor.atEnd()) {
        CsvRow row;
        row.line = cursor.line();
        bool blank = true;
        for (;;) {
            CsvField field;
            if (!readField(cursor, separator, field, document.error)) {
                return document;
            }
            ++row.fieldCount;
            // A row of nothing (an empty line, or separators alone) is a blank row.
            blank = blank && !field.quoted && field.text.empty();
            // Fields beyond the limit are still parsed and counted, so an error in them is
            // reported too. The blank test has to come before this move, which takes the field's
            // text away.
            if (row.fields.size() < limits.fieldsPerRow) {
                row.fields.push_back(std::move(field));
            }
            if (cursor.atEnd()) {
                break;
            }
            const char c = cursor.peek();
            if (c == separator) {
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
        // Skipped before the limit is tested, so blank rows after the last row kept do not set
        // moreRows.
        if (blank) {
            continue;
        }
        // With a limit of 2, the third row that is not blank sets moreRows. That row has been read
        // whole by now, so if it is malformed the result is an error instead.
        if (document.rows.size() >= limits.rows) {
            document.moreRows = true;
            return document;
        }
        document.rows.push_back(std::move(row));
    }
    return document;
}

// Quotes for a comma-separated file: a semicolon or a tab alone does not cause quoting. For
// example, a"b becomes "a""b".
std::string csvField(std::string_view text) {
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

}  // namespace text_formats
