#pragma once
// One worksheet in an .xlsx workbook, as bytes in memory (zip_archive.h holds the
// container). Written: a header row frozen at the top, text cells that no spreadsheet
// reinterprets (strings, in a style whose number format is text, so that an edit stays text
// too), numbers as numbers, columns as wide as their widest text. Read: the sheet the caller
// chooses by its name, as Excel and LibreOffice save it, shared or inline strings, numbers
// with the look their number format gives them (number_format.h), cells named by reference
// or in order; a cell a reader cannot take is refused with its reference ("B7"). Parts may be
// UTF-8 (with or without a byte-order mark) or UTF-16 with one. Characters that XML 1.0
// cannot carry travel as _xHHHH_, as spreadsheets write them. No I/O.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text_formats/number_format.h"

namespace text_formats {

struct SheetCell {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    std::string text;  // UTF-8; a number as the digits General shows ("12", "0.5")
    // A number's format, and what the cell shows in it ("2026-01-02", "50%"); a number whose
    // digits a spreadsheet does not show in full has `digitsKnown` false.
    NumberFormat format = {};
    std::string shown = {};
    bool digitsKnown = true;
};

struct SheetRow {
    std::size_t number = 0;        // counted from 1
    std::vector<SheetCell> cells;  // from column A on, up to the row's last cell
};

// Writes rows 1, 2, ... from the rows given (their numbers are not read).
std::string writeXlsx(const std::vector<SheetRow>& rows, std::string_view sheetName);

// A workbook of several sheets, in the order given.
struct NamedSheet {
    std::string name;
    std::vector<SheetRow> rows;
};
std::string writeXlsxSheets(const std::vector<NamedSheet>& sheets);

struct SheetError {
    std::string cell;  // "B7", or "" when it concerns the file as a whole
    std::string message;
};

struct SheetLimits {
    std::size_t rows = 100000;  // rows holding a value
    std::size_t columns = 64;   // a cell beyond is refused
    std::size_t cells = 2000000;
    std::size_t textBytes = 32767;  // per cell, as spreadsheets allow
    std::size_t sharedStrings = 2000000;
    std::size_t partSize = 64u << 20;
};

struct SheetDocument {
    std::vector<std::string> sheetNames;  // the workbook's sheets, in its order
    std::string sheetName;                // of the sheet read
    std::vector<SheetRow> rows;           // rows that hold a value, in ascending order
    bool moreRows = false;                // the sheet went on after the last row kept
    std::optional<SheetError> error;
};

// Which sheet to read, told the workbook's sheet names in its order: the index of one, or
// why none is taken.
struct SheetChoice {
    std::optional<std::size_t> index;
    std::string refusal = {};
};
using SheetChooser = std::function<SheetChoice(std::span<const std::string> names)>;

// The workbook's only sheet; one of several is not guessed at, and they are named.
SheetChoice onlySheet(std::span<const std::string> names);
// "\"dane500.dat\", \"Sheet2\"": sheet names for a message.
std::string listedSheetNames(std::span<const std::string> names);

SheetDocument readXlsx(std::string_view bytes, const SheetLimits& limits = {},
                       const SheetChooser& choose = onlySheet);

// Every sheet of the workbook, in its order, each read as readXlsx reads the one it chooses.
// A problem of the workbook as a whole (not a zip, no workbook part) is the `error` of the
// single document returned; a sheet's own problem is that sheet's `error`.
std::vector<SheetDocument> readXlsxSheets(std::string_view bytes, const SheetLimits& limits = {});

// "A", ..., "Z", "AA", ...: the letters of a column counted from 0; and a cell's reference.
std::string columnName(std::size_t column);
std::string cellName(std::size_t row, std::size_t column);

}  // namespace text_formats
