#pragma once
// The readers of a workbook's parts, fed one XML event at a time: a sheet's cells, the text of
// a string item, the number formats of the cell styles. Each element has its handler; what a
// handler does not know is passed over.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "text_formats/number_format.h"
#include "text_formats/xlsx_sheet.h"
#include "text_formats/xml_reader.h"

namespace text_formats {

// The text of a string item's <t> elements, leaving out phonetic runs (<rPh>).
class RichTextReader {
  public:
    void take(const XmlEvent& event, std::size_t depth);
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    std::size_t textDepth_ = 0;
    std::size_t phoneticDepth_ = 0;
};

// The number format of each cell style (<cellXfs>), by the style's index.
class CellStyleReader {
  public:
    void take(const XmlEvent& event);
    // The styles read, each format resolved (a custom code, or a built-in one by its id).
    std::vector<NumberFormat> formats() const;

  private:
    std::vector<std::pair<std::size_t, std::string>> customCodes_;  // id, code
    std::vector<std::size_t> styleFormatIds_;
    bool inCellStyles_ = false;
};

struct SheetContext {
    const SheetLimits& limits;
    const std::vector<std::string>& sharedStrings;
    const std::vector<NumberFormat>& styleFormats;  // empty: every number is General
    bool dates1904 = false;
};

class SheetReader {
  public:
    SheetReader(const SheetContext& context, SheetDocument& document)
        : context_(context), document_(document) {}

    // False when reading stops: at the end of the sheet's data, at the row limit (`moreRows`)
    // or at a cell that is refused (`error`).
    bool take(const XmlEvent& event, std::size_t depth);

  private:
    using StartHandler = bool (SheetReader::*)(const XmlEvent&);
    using EndHandler = bool (SheetReader::*)();
    struct ElementHandlers {
        std::string_view element;
        StartHandler start;
        EndHandler end;
    };
    static const ElementHandlers kHandlers[];

    bool startSheetData(const XmlEvent&);
    bool endSheetData();
    bool startRow(const XmlEvent& row);
    bool endRow();
    bool startCell(const XmlEvent& cell);
    bool endCell();
    bool startValue(const XmlEvent&);
    bool endValue();
    bool startFormula(const XmlEvent&);
    bool endFormula();
    bool startInlineText(const XmlEvent&);
    bool endInlineText();

    bool refuse(std::string cell, std::string message);
    // The value of the cell just ended; nothing (with `error` set) when it is refused.
    std::optional<SheetCell> cellValue();
    SheetCell numberCell(const std::string& written);

    // Where the reader stands: before or after the data, in it, in a row, in a cell, in a
    // cell's value or formula, in a cell's inline text.
    enum class Place { Outside, Data, Row, Cell, Value, Formula, InlineText };

    const SheetContext& context_;
    SheetDocument& document_;
    Place place_ = Place::Outside;
    std::size_t rowNumber_ = 0;
    std::size_t cellCount_ = 0;
    SheetRow row_;
    std::size_t nextColumn_ = 0;
    // The cell being read.
    std::size_t column_ = 0;
    std::string reference_;
    std::string type_;
    std::size_t style_ = 0;
    std::string value_;
    bool hasValue_ = false;
    bool hasFormula_ = false;
    RichTextReader inlineText_;
};

}  // namespace text_formats
