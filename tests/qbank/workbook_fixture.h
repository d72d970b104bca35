#pragma once
// Workbooks as spreadsheets and scripts leave them, written part by part for import's tests:
// several sheets by name (hidden or not), numbers with number formats in any column, parts
// with a byte-order mark or in UTF-16, a sheet's part given twice.

#include <optional>
#include <string>
#include <vector>

namespace qbank::test {

// The workbook's cell styles, by index: what each shows a number as.
enum FixtureStyle {
    kGeneral = 0,
    kTextStyle = 1,         // "@"
    kDateStyle = 2,         // built-in 14, mm-dd-yy
    kPercentStyle = 3,      // built-in 9, 0%
    kMoneyStyle = 4,        // #,##0.00 "zł", as a Polish Calc writes it
    kTwoDecimalsStyle = 5,  // built-in 2, 0.00
    kTimeStyle = 6,         // built-in 20, h:mm
};

struct FixtureCell {
    std::string text;
    bool number = false;
    int style = kGeneral;
};
using FixtureRow = std::vector<FixtureCell>;

// A record's row as export writes it: status 1, the number, question "q", empty answers,
// extra and available 0, no raw.
FixtureRow plainRow(unsigned number);
FixtureCell numberCell(std::string value, int style = kGeneral);

struct FixtureSheet {
    std::string name;
    std::vector<FixtureRow> rows;  // below the header
    bool hidden = false;
    std::vector<std::string> columns = {};  // the header's names; empty: the export's
};

struct FixtureWorkbook {
    std::vector<FixtureSheet> sheets;
    enum class Encoding { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };
    Encoding encoding = Encoding::Utf8;
    // Rows of the first sheet's part given again after all the others, as appending to the
    // zip leaves a rewritten part.
    std::optional<std::vector<FixtureRow>> appendedFirstSheet = std::nullopt;
};

std::string workbookBytes(const FixtureWorkbook& workbook);

}  // namespace qbank::test
