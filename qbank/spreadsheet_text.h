#pragma once
// Texts that spreadsheet programs do not keep as they are: what they make of a CSV field when
// they open the file (a date for "1/2", 12 for "0012", a formula for "=2+2"), what they do to
// any cell (a carriage return becomes a line feed), and the error values they leave where a
// formula failed ("#NAME?", "Err:509"), which no question or answer means.

#include <optional>
#include <string_view>

#include "qbank/record_row.h"

namespace qbank {

enum class SpreadsheetFile { Csv, Xlsx };

// What a spreadsheet that opens the file would make of the text, in a few words; nothing
// when it keeps the text.
std::optional<std::string_view> spreadsheetChange(std::string_view text, SpreadsheetFile file);

// "#N/A", "#DIV/0!", "Err:509", ...: exactly a spreadsheet's error value.
bool isSpreadsheetErrorValue(std::string_view text);

// Adds a problem for each text field of the row that is exactly an error value.
void refuseSpreadsheetErrors(const RecordRow& row, std::vector<FieldProblem>& problems);

}  // namespace qbank
