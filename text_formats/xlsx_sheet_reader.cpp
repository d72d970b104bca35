/*
 * Turns the XML events of a workbook's parts into rows, string texts and number formats.
 * SheetReader runs on place_: take looks an element up in kHandlers, and its handler acts only
 * when place_ is where that element belongs. A cell is gathered from startCell to endCell, which
 * has cellValue judge it and puts it in row_; endRow moves the row to the document. A false result
 * stops the reading. The context only refers to the shared strings and styles, so these must be
 * filled before cells are taken.
 */
#include "text_formats/xlsx_sheet_reader.h"

#include <algorithm>

#include "text_formats/xlsx_text_escape.h"

namespace text_formats {
namespace {

using Kind = XmlEvent::Kind;

constexpr std::size_t kMaxRowNumber = 1048576;
constexpr std::size_t kMaxStyles = 65536;  // a cell style beyond is the default one

// "B7" to its column (from 0) and row (from 1); false when it is not a reference.
bool parseReference(std::string_view reference, std::size_t& column, std::size_t& row) {
    std::size_t at = 0;
    column = 0;
    // Letters are digits of base 26 from A = 1 to Z = 26: "AA" gives 1, then 1 * 26 + 1 = 27, and
    // 26 once counted from 0. A fourth letter ends the loop and then fails as a digit.
    while (at < reference.size() && reference[at] >= 'A' && reference[at] <= 'Z' && at < 3) {
        column = column * 26 + static_cast<std::size_t>(reference[at] - 'A' + 1);
        ++at;
    }
    if (at == 0 || at == reference.size()) {
        return false;
    }
    --column;
    row = 0;
    for (; at < reference.size(); ++at) {
        // The size is tested before the next digit is added, so row cannot overflow however many
        // digits follow.
        if (reference[at] < '0' || reference[at] > '9' || row > kMaxRowNumber) {
            return false;
        }
        row = row * 10 + static_cast<std::size_t>(reference[at] - '0');
    }
    return row >= 1 && row <= kMaxRowNumber;
}

// The limit is inclusive and tested before each further digit, so long input is cut off early.
// With a limit of 100, "1005" reaches 1005 and fails at the end, while "10050" fails at its last
// digit. After a failure value holds the digits read so far: "12x" leaves 12.
bool parseCount(std::string_view text, std::size_t& value, std::size_t limit) {
    value = 0;
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9' || value > limit) {
            return false;
        }
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value <= limit;
}

}  // namespace

// An element's end arrives with a depth one lower than its start, say 4 and then 3, hence the + 1
// for rPh. Text is kept only at the depth of its own t, and a t inside rPh never sets textDepth_.
// Several runs are joined in order; a depth of 0 means outside.
void RichTextReader::take(const XmlEvent& event, std::size_t depth) {
    if (event.kind == Kind::Start && event.name == "rPh" && phoneticDepth_ == 0) {
        phoneticDepth_ = depth;
    } else if (event.kind == Kind::End && event.name == "rPh" && depth + 1 == phoneticDepth_) {
        phoneticDepth_ = 0;
    } else if (event.kind == Kind::Start && event.name == "t" && phoneticDepth_ == 0) {
        textDepth_ = depth;
    } else if (event.kind == Kind::End && event.name == "t") {
        textDepth_ = 0;
    } else if (event.kind == Kind::Text && textDepth_ != 0 && depth == textDepth_) {
        text_ += event.text;
    }
}

// The styles part has xf elements in cellStyleXfs too; only those inside cellXfs are the ones
// cells refer to.
void CellStyleReader::take(const XmlEvent& event) {
    if (event.kind == Kind::Start && event.name == "cellXfs") {
        inCellStyles_ = true;
    } else if (event.kind == Kind::End && event.name == "cellXfs") {
        inCellStyles_ = false;
    } else if (event.kind == Kind::Start && event.name == "numFmt") {
        std::size_t id = 0;
        if (parseCount(event.attribute("numFmtId"), id, kMaxStyles)) {
            customCodes_.emplace_back(id, std::string(event.attribute("formatCode")));
        }
    } else if (event.kind == Kind::Start && event.name == "xf" && inCellStyles_ &&
               styleFormatIds_.size() < kMaxStyles) {
        std::size_t id = 0;
        // A failed parse does not skip the xf: cells name styles by position, so leaving one out
        // would shift all later ones. An empty id stays 0, General.
        parseCount(event.attribute("numFmtId"), id, kMaxStyles);
        styleFormatIds_.push_back(id);
    }
}

// Codes are matched to ids only here, so numFmt elements may come before or after the styles that
// use them.
std::vector<NumberFormat> CellStyleReader::formats() const {
    std::vector<NumberFormat> formats;
    for (const std::size_t id : styleFormatIds_) {
        // A custom code wins over the built-in one of its id; the last of an id given twice.
        const auto custom = std::find_if(customCodes_.rbegin(), customCodes_.rend(),
                                         [id](const auto& code) { return code.first == id; });
        formats.push_back(custom == customCodes_.rend()
                              ? builtInNumberFormat(id)
                              : NumberFormat{lookOfFormatCode(custom->second), custom->second});
    }
    return formats;
}

// Elements are matched by name alone, wherever they stand, so the handlers check place_
// themselves. A new element needs both handlers, as take calls them without a null test.
const SheetReader::ElementHandlers SheetReader::kHandlers[] = {
    {"sheetData", &SheetReader::startSheetData, &SheetReader::endSheetData},
    {"row", &SheetReader::startRow, &SheetReader::endRow},
    {"c", &SheetReader::startCell, &SheetReader::endCell},
    {"v", &SheetReader::startValue, &SheetReader::endValue},
    {"f", &SheetReader::startFormula, &SheetReader::endFormula},
    {"is", &SheetReader::startInlineText, &SheetReader::endInlineText},
};

bool SheetReader::take(const XmlEvent& event, std::size_t depth) {
    // Within inline text, everything but the end of the is element goes to inlineText_ and
    // bypasses the table.
    if (place_ == Place::InlineText && !(event.kind == Kind::End && event.name == "is")) {
        inlineText_.take(event, depth);
        return true;
    }
    if (event.kind == Kind::Text) {
        // Appended, so a value that arrives in several events is joined. Text of a formula or
        // between elements is dropped.
        if (place_ == Place::Value) {
            value_ += event.text;
        }
        return true;
    }
    for (const ElementHandlers& handlers : kHandlers) {
        if (event.name == handlers.element) {
            return event.kind == Kind::Start ? (this->*handlers.start)(event)
                                             : (this->*handlers.end)();
        }
    }
    return true;
}

// Gives false so that a handler can return it directly and stop the reading.
bool SheetReader::refuse(std::string cell, std::string message) {
    document_.error = SheetError{std::move(cell), std::move(message)};
    return false;
}

bool SheetReader::startSheetData(const XmlEvent&) {
    place_ = place_ == Place::Outside ? Place::Data : place_;
    return true;
}

bool SheetReader::endSheetData() {
    return place_ != Place::Data;  // the rest of the sheet is formatting
}

bool SheetReader::startRow(const XmlEvent& row) {
    if (place_ != Place::Data) {
        return true;
    }
    // A row without r follows the one before it; the first is row 1.
    std::size_t number = rowNumber_ + 1;
    if (row.hasAttribute("r") && !parseCount(row.attribute("r"), number, kMaxRowNumber)) {
        return refuse("", "a row numbered \"" + std::string(row.attribute("r")) + "\"");
    }
    // Row numbers must rise: after row 7, both 7 and 5 are refused, while 9 is taken and leaves a
    // gap. rowNumber_ starts at 0, so a row numbered 0 fails here too.
    if (number <= rowNumber_ || number == 0) {
        return refuse(cellName(number, 0), "row " + std::to_string(number) + " comes after row " +
                                               std::to_string(rowNumber_));
    }
    rowNumber_ = number;
    row_ = SheetRow{number, {}};
    nextColumn_ = 0;
    place_ = Place::Row;
    return true;
}

bool SheetReader::endRow() {
    if (place_ != Place::Row) {
        return true;
    }
    place_ = Place::Data;
    while (!row_.cells.empty() && row_.cells.back().kind == SheetCell::Kind::Empty) {
        row_.cells.pop_back();
    }
    // A row without values is not kept, yet its number still counts for the order of later rows.
    if (!row_.cells.empty()) {
        document_.rows.push_back(std::move(row_));
    }
    if (document_.rows.size() >= context_.limits.rows) {
        document_.moreRows = true;
        return false;
    }
    return true;
}

bool SheetReader::startCell(const XmlEvent& cell) {
    if (place_ != Place::Row) {
        return true;
    }
    column_ = nextColumn_;
    if (cell.hasAttribute("r")) {
        std::size_t cellRow = 0;
        // A reference may skip columns but not go back or name another row. After C5 nextColumn_
        // is 3: E5 gives column 4 and is taken, B5 gives 1 and is refused. The error names the
        // expected place, D5.
        if (!parseReference(cell.attribute("r"), column_, cellRow) || cellRow != rowNumber_ ||
            column_ < nextColumn_) {
            return refuse(
                cellName(rowNumber_, nextColumn_),
                "a cell named \"" + std::string(cell.attribute("r")) + "\" out of its place");
        }
    }
    reference_ = cellName(rowNumber_, column_);
    // Counts the cells of the whole sheet, empty ones included, so a sheet of merely formatted
    // cells is bounded too.
    if (++cellCount_ > context_.limits.cells) {
        return refuse(reference_, "more than " + std::to_string(context_.limits.cells) + " cells");
    }
    nextColumn_ = column_ + 1;
    type_ = cell.attribute("t");
    // After a failure style_ may hold part of the digits, so it is set back to the default style.
    if (!parseCount(cell.attribute("s"), style_, kMaxStyles)) {
        style_ = 0;
    }
    // Without this reset a cell lacking a value would take over the previous one's, and inline
    // texts would pile up.
    value_.clear();
    hasValue_ = hasFormula_ = false;
    inlineText_ = RichTextReader();
    place_ = Place::Cell;
    return true;
}

bool SheetReader::startValue(const XmlEvent&) {
    if (place_ == Place::Cell) {
        place_ = Place::Value;
        hasValue_ = true;
    }
    return true;
}

bool SheetReader::endValue() {
    place_ = place_ == Place::Value ? Place::Cell : place_;
    return true;
}

// The formula's text is not kept; the flag is enough for cellValue to refuse the cell, even when a
// computed value stands beside it.
bool SheetReader::startFormula(const XmlEvent&) {
    if (place_ == Place::Cell) {
        place_ = Place::Formula;
        hasFormula_ = true;
    }
    return true;
}

bool SheetReader::endFormula() {
    place_ = place_ == Place::Formula ? Place::Cell : place_;
    return true;
}

bool SheetReader::startInlineText(const XmlEvent&) {
    place_ = place_ == Place::Cell ? Place::InlineText : place_;
    return true;
}

// From here inline text goes the way of an ordinary value: cellValue undoes the escapes in the
// joined runs.
bool SheetReader::endInlineText() {
    if (place_ == Place::InlineText) {
        place_ = Place::Cell;
        value_ = inlineText_.text();
        hasValue_ = true;
    }
    return true;
}

bool SheetReader::endCell() {
    if (place_ != Place::Cell) {
        return true;
    }
    place_ = Place::Row;
    std::optional<SheetCell> cell = cellValue();
    if (!cell) {
        return false;
    }
    if (cell->text.empty()) {
        return true;  // an empty cell, perhaps only formatted, far out or not
    }
    if (cell->text.size() > context_.limits.textBytes) {
        return refuse(reference_, "a text of more than " +
                                      std::to_string(context_.limits.textBytes) + " bytes");
    }
    // column_ counts from 0: with a limit of 64 the last column taken is 63, "BL".
    if (column_ >= context_.limits.columns) {
        return refuse(reference_,
                      "a value beyond column " + columnName(context_.limits.columns - 1));
    }
    // Skipped columns become Empty cells: after A, a value in D grows the row from 1 to 4 cells,
    // with B and C as defaults.
    row_.cells.resize(std::max(row_.cells.size(), column_ + 1));
    row_.cells[column_] = std::move(*cell);
    return true;
}

std::optional<SheetCell> SheetReader::cellValue() {
    if (hasFormula_) {
        refuse(reference_, "a formula; the cell must hold its text or number itself");
        return std::nullopt;
    }
    const std::vector<std::string>& strings = context_.sharedStrings;
    if (type_ == "s") {
        std::size_t index = 0;
        // parseCount lets the limit itself pass, so the index is tested again: of 3 strings, "3"
        // gets through the first test and fails the second. A cell without a value fails the
        // first.
        if (!parseCount(value_, index, strings.size()) || index >= strings.size()) {
            refuse(reference_,
                   "a shared string \"" + value_.substr(0, 20) + "\" that the file lacks");
            return std::nullopt;
        }
        return SheetCell{SheetCell::Kind::Text, strings[index]};
    }
    if (type_ == "inlineStr" || type_ == "str") {
        return SheetCell{SheetCell::Kind::Text, unescapedText(value_)};
    }
    if (type_.empty() || type_ == "n") {
        // No type means a number, and a number cell without a value is an empty cell, not an
        // error.
        if (!hasValue_ || value_.empty()) {
            return SheetCell{};
        }
        SheetCell cell = numberCell(unescapedText(value_));
        // Empty is numberCell's sign that the text is no number; blank cells have already returned
        // above.
        if (cell.kind == SheetCell::Kind::Empty) {
            refuse(reference_,
                   "a number cell holding \"" + value_.substr(0, 20) + "\", which is no number");
            return std::nullopt;
        }
        return cell;
    }
    if (type_ == "b") {
        refuse(reference_, "a logical value (TRUE or FALSE), not a text or number");
    } else if (type_ == "e") {
        refuse(reference_, "the spreadsheet error " + value_);
    } else if (type_ == "d") {
        refuse(reference_, "a date, not a text or number");
    } else {
        refuse(reference_, "a cell of the unknown type \"" + type_ + "\"");
    }
    return std::nullopt;
}

SheetCell SheetReader::numberCell(const std::string& written) {
    const GeneralNumber number = generalNumber(written);
    SheetCell cell;
    if (!number.isNumber) {
        return cell;
    }
    cell.kind = SheetCell::Kind::Number;
    cell.text = number.digits;
    cell.digitsKnown = number.known;
    // A style index the list lacks leaves the default format.
    if (style_ < context_.styleFormats.size()) {
        cell.format = context_.styleFormats[style_];
    }
    // Must follow the choice of format, whose look decides what is shown; dates1904 tells which
    // day serial dates count from.
    cell.shown = shownNumber(number, cell.format.look, context_.dates1904);
    return cell;
}

}  // namespace text_formats
