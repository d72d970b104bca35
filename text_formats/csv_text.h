#pragma once
// Comma-separated values as RFC 4180 has them, and as spreadsheet programs write them:
// fields in double quotes may hold the separator, doubled quotes and line breaks; lines end
// in CRLF or LF; a UTF-8 byte-order mark at the start is skipped; a blank row (an empty line,
// or separators alone, as a spreadsheet saves an empty row) is no row. The separator is a
// comma unless the caller names another (a semicolon or a tab, as locales and "Unicode text"
// save). The reader takes any bytes and never reads outside them; it does no I/O.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text_formats {

struct CsvField {
    std::string text;        // unquoted, with doubled quotes made single; bytes as they came
    std::size_t line = 0;    // where the field starts, counted from 1
    std::size_t column = 0;  // in characters, counted from 1
    bool quoted = false;
};

struct CsvRow {
    std::size_t line = 0;          // where the row starts
    std::size_t fieldCount = 0;    // every field of the row, also those beyond the limit
    std::vector<CsvField> fields;  // the first ones, up to CsvLimits::fieldsPerRow
};

struct CsvError {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;
};

struct CsvLimits {
    std::size_t rows = 100000;        // rows kept (blank rows are none); reading stops after them
    std::size_t fieldsPerRow = 1000;  // fields kept of each row (all are counted)
};

struct CsvDocument {
    std::vector<CsvRow> rows;
    bool moreRows = false;          // input went on after the last row kept
    std::optional<CsvError> error;  // reading stopped here; the rows before it are whole
};

CsvDocument parseCsv(std::string_view bytes, const CsvLimits& limits = {}, char separator = ',');

// A field as written: in quotes (with quotes doubled) when it holds a comma, a quote or a
// line break, as it is otherwise.
std::string csvField(std::string_view text);

}  // namespace text_formats
