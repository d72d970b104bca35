#include "text_formats/xlsx_sheet.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text_formats/utf8_text.h"
#include "text_formats/xml_reader.h"
#include "text_formats/zip_archive.h"

namespace text_formats {
namespace {

using Kind = XmlEvent::Kind;

constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelations =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kPackageRelations =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::size_t kMaxRowNumber = 1048576;

// Style 1 is text (number format "@"), style 2 the same in bold for the header.
constexpr std::string_view kStyles =
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs><cellXfs count=\"3\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"49\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\" applyFont=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isEscape(std::string_view text, std::size_t at) {
    return text.size() - at >= 7 && text[at] == '_' && text[at + 1] == 'x' &&
           std::all_of(text.begin() + static_cast<long>(at) + 2,
                       text.begin() + static_cast<long>(at) + 6, isHexDigit) &&
           text[at + 6] == '_';
}

void appendEscape(std::string& out, std::uint32_t code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out.push_back(kHex[(code >> shift) & 0xF]);
    }
    out.push_back('_');
}

// Text as XML character data: markup escaped, and the characters XML 1.0 cannot hold (or
// would read as another: a CR becomes LF), as well as a literal "_xHHHH_", as _xHHHH_.
std::string xmlText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if ((c < 0x20 && c != '\t' && c != '\n') || isEscape(text, i)) {
            appendEscape(out, c);
        } else if (c == 0xEF && i + 2 < text.size() &&
                   static_cast<std::uint8_t>(text[i + 1]) == 0xBF &&
                   static_cast<std::uint8_t>(text[i + 2]) >= 0xBE) {
            appendEscape(out, 0xFFFE + (static_cast<std::uint8_t>(text[i + 2]) - 0xBE));
            i += 2;  // U+FFFE and U+FFFF
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string unescapedText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isEscape(text, i)) {
            std::uint32_t code = 0;
            for (std::size_t k = i + 2; k < i + 6; ++k) {
                const char c = text[k];
                code = code * 16 +
                       static_cast<std::uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            }
            if (code < 0xD800 || code > 0xDFFF) {
                appendUtf8(out, static_cast<char32_t>(code));
                i += 6;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
    }));
}

// A number as a spreadsheet writes it ("12", "1.5", "4.294967295E9") in plain decimals when
// it is a whole number; as written otherwise.
std::string numberText(const std::string& value) {
    std::size_t at = value.starts_with('-') ? 1 : 0;
    std::string digits;
    long long pointShift = 0;
    bool point = false;
    for (; at < value.size() && ((value[at] >= '0' && value[at] <= '9') || value[at] == '.');
         ++at) {
        if (value[at] == '.') {
            if (point) {
                return value;
            }
            point = true;
        } else {
            digits.push_back(value[at]);
            pointShift -= point ? 1 : 0;
        }
    }
    if (digits.empty()) {
        return value;
    }
    if (at < value.size()) {
        if ((value[at] != 'E' && value[at] != 'e') || at + 1 == value.size()) {
            return value;
        }
        ++at;
        const bool negative = value[at] == '-';
        at += (value[at] == '-' || value[at] == '+') ? 1 : 0;
        long long exponent = 0;
        for (; at < value.size(); ++at) {
            if (value[at] < '0' || value[at] > '9' || exponent > 1000) {
                return value;
            }
            exponent = exponent * 10 + (value[at] - '0');
        }
        pointShift += negative ? -exponent : exponent;
    }
    while (pointShift < 0 && !digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++pointShift;
    }
    if (pointShift < 0 || pointShift > 30) {
        return value;
    }
    digits.append(static_cast<std::size_t>(pointShift), '0');
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    digits.erase(0, first);
    return (value.starts_with('-') && digits != "0" ? "-" : "") + digits;
}

// "B7" to its column (from 0) and row (from 1); nothing when it is not a reference.
bool parseReference(std::string_view reference, std::size_t& column, std::size_t& row) {
    std::size_t at = 0;
    column = 0;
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
        if (reference[at] < '0' || reference[at] > '9' || row > kMaxRowNumber) {
            return false;
        }
        row = row * 10 + static_cast<std::size_t>(reference[at] - '0');
    }
    return row >= 1 && row <= kMaxRowNumber;
}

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

// A relationship's target as a part name, from the folder of the part that names it.
std::string partName(std::string_view folder, std::string_view target) {
    std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                               : std::string(folder) + std::string(target);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string piece = path.substr(start, slash - start);
        if (piece == "..") {
            if (!pieces.empty()) {
                pieces.pop_back();
            }
        } else if (!piece.empty() && piece != ".") {
            pieces.push_back(piece);
        }
        start = slash + 1;
    }
    std::string name;
    for (const std::string& piece : pieces) {
        name += (name.empty() ? "" : "/") + piece;
    }
    return name;
}

class WorkbookReader {
  public:
    WorkbookReader(std::string_view bytes, const SheetLimits& limits, SheetDocument& document)
        : zip_(bytes, ZipLimits{1000, limits.partSize}), limits_(limits), document_(document) {}

    void read() {
        if (!zip_.failure().empty()) {
            return fail("", zip_.failure() + "; an .xlsx file is a zip of XML parts");
        }
        std::string workbook = "xl/workbook.xml";
        if (const auto rels = part("_rels/.rels", false)) {
            if (auto target = relationTarget(*rels, "", "/officeDocument")) {
                workbook = partName("", *target);
            } else if (failed_) {
                return;
            }
        } else if (failed_) {
            return;
        }
        const std::string folder = workbook.substr(0, workbook.rfind('/') + 1);
        const std::string relsName = folder + "_rels/" + workbook.substr(folder.size()) + ".rels";
        const auto book = part(workbook, true);
        const auto bookRels = book ? part(relsName, true) : std::nullopt;
        if (!bookRels) {
            return;
        }
        const std::optional<std::string> sheetId = firstSheetId(*book);
        if (!sheetId) {
            return;
        }
        const auto sheetTarget = relationTarget(*bookRels, *sheetId, "");
        if (!sheetTarget) {
            return fail("",
                        failed_ ? "" : "the workbook names a first sheet that it does not hold");
        }
        if (const auto strings = relationTarget(*bookRels, "", "/sharedStrings")) {
            const auto text = part(partName(folder, *strings), true);
            if (!text || !readSharedStrings(*text)) {
                return;
            }
        } else if (failed_) {
            return;
        }
        if (const auto sheet = part(partName(folder, *sheetTarget), true)) {
            readSheet(*sheet);
        }
    }

  private:
    void fail(std::string cell, std::string message) {
        if (!failed_) {
            document_.error = SheetError{std::move(cell), std::move(message)};
        }
        failed_ = true;
    }

    std::optional<std::string> part(const std::string& name, bool needed) {
        const ZipEntry* entry = zip_.find(name);
        if (entry == nullptr) {
            if (needed) {
                fail("", "the part " + name + " is missing");
            }
            return std::nullopt;
        }
        auto content = zip_.read(*entry);
        if (!content) {
            fail("", zip_.failure());
        }
        return content;
    }

    // Walks a part; `handle` sees every event, and false from it stops the walk.
    template <typename Handler>
    bool walk(const std::string& xml, std::string_view what, Handler handle) {
        XmlReader reader(xml);
        while (true) {
            XmlEvent event = reader.next();
            if (event.kind == Kind::Finished) {
                return true;
            }
            if (event.kind == Kind::Failed) {
                fail("", std::string(what) + ": " + event.text);
                return false;
            }
            if (!handle(event, reader.depth())) {
                return !failed_;
            }
        }
    }

    // The target of the relationship of that id, or of the first of a type ending so.
    std::optional<std::string> relationTarget(const std::string& xml, std::string_view id,
                                              std::string_view typeEnd) {
        std::optional<std::string> target;
        walk(xml, "relationships", [&](const XmlEvent& event, std::size_t) {
            if (event.kind == Kind::Start && event.name == "Relationship" &&
                (id.empty() ? event.attribute("Type").ends_with(typeEnd)
                            : event.attribute("Id") == id)) {
                target = std::string(event.attribute("Target"));
                return false;
            }
            return true;
        });
        return failed_ ? std::nullopt : target;
    }

    std::optional<std::string> firstSheetId(const std::string& xml) {
        std::optional<std::string> id;
        walk(xml, "the workbook", [&](const XmlEvent& event, std::size_t) {
            if (event.kind == Kind::Start && event.name == "sheet") {
                id = std::string(event.attribute("id"));
                return false;
            }
            return true;
        });
        if (!id && !failed_) {
            fail("", "the workbook holds no sheet");
        }
        return failed_ ? std::nullopt : id;
    }

    // Collects the text of <t> elements, leaving out phonetic runs (<rPh>).
    struct TextCollector {
        std::string text;
        std::size_t tDepth = 0;
        std::size_t phoneticDepth = 0;

        void take(const XmlEvent& event, std::size_t depth) {
            if (event.kind == Kind::Start && event.name == "rPh" && phoneticDepth == 0) {
                phoneticDepth = depth;
            } else if (event.kind == Kind::End && event.name == "rPh" &&
                       depth + 1 == phoneticDepth) {
                phoneticDepth = 0;
            } else if (event.kind == Kind::Start && event.name == "t" && phoneticDepth == 0) {
                tDepth = depth;
            } else if (event.kind == Kind::End && event.name == "t") {
                tDepth = 0;
            } else if (event.kind == Kind::Text && tDepth != 0 && depth == tDepth) {
                text += event.text;
            }
        }
    };

    bool readSharedStrings(const std::string& xml) {
        std::optional<TextCollector> item;
        return walk(xml, "the shared strings", [&](const XmlEvent& event, std::size_t depth) {
            if (event.kind == Kind::Start && event.name == "si") {
                item.emplace();
            } else if (event.kind == Kind::End && event.name == "si" && item) {
                // The limit is the text's, not that of its escaped form (_x0001_ is one byte).
                std::string text = unescapedText(item->text);
                if (text.size() > limits_.textBytes) {
                    fail("", "a shared string of " + std::to_string(text.size()) +
                                 " bytes; a cell holds at most " +
                                 std::to_string(limits_.textBytes));
                    return false;
                }
                if (strings_.size() >= limits_.sharedStrings) {
                    fail("",
                         "more than " + std::to_string(limits_.sharedStrings) + " shared strings");
                    return false;
                }
                strings_.push_back(std::move(text));
                item.reset();
            } else if (item) {
                item->take(event, depth);
            }
            return true;
        });
    }

    void readSheet(const std::string& xml) {
        std::size_t rowNumber = 0;
        std::size_t cellCount = 0;
        std::optional<SheetRow> row;
        // The cell being read.
        bool inCell = false;
        std::string cell, type, value;
        std::size_t column = 0, nextColumn = 0;
        bool inValue = false, inFormula = false, hasValue = false, hasFormula = false;
        std::optional<TextCollector> inlineText;
        bool inSheetData = false;

        walk(xml, "the sheet", [&](const XmlEvent& event, std::size_t depth) {
            if (event.kind == Kind::Start && event.name == "sheetData") {
                inSheetData = true;
                return true;
            }
            if (!inSheetData) {
                return true;
            }
            if (event.kind == Kind::End && event.name == "sheetData") {
                return false;
            }
            if (!row) {
                if (event.kind == Kind::Start && event.name == "row") {
                    std::size_t number = rowNumber + 1;
                    if (event.hasAttribute("r") &&
                        !parseCount(event.attribute("r"), number, kMaxRowNumber)) {
                        fail("", "a row numbered \"" + std::string(event.attribute("r")) + "\"");
                        return false;
                    }
                    if (number <= rowNumber || number == 0) {
                        fail(cellName(number, 0), "row " + std::to_string(number) +
                                                      " comes after row " +
                                                      std::to_string(rowNumber));
                        return false;
                    }
                    rowNumber = number;
                    row.emplace();
                    row->number = number;
                    nextColumn = 0;
                }
                return true;
            }
            if (!inCell) {
                if (event.kind == Kind::Start && event.name == "c") {
                    inCell = true;
                    column = nextColumn;
                    if (event.hasAttribute("r")) {
                        std::size_t cellRow = 0;
                        if (!parseReference(event.attribute("r"), column, cellRow) ||
                            cellRow != rowNumber || column < nextColumn) {
                            fail(cellName(rowNumber, nextColumn),
                                 "a cell named \"" + std::string(event.attribute("r")) +
                                     "\" out of its place");
                            return false;
                        }
                    }
                    cell = cellName(rowNumber, column);
                    if (++cellCount > limits_.cells) {
                        fail(cell, "more than " + std::to_string(limits_.cells) + " cells");
                        return false;
                    }
                    nextColumn = column + 1;
                    type = event.attribute("t");
                    value.clear();
                    hasValue = hasFormula = false;
                    inlineText.reset();
                } else if (event.kind == Kind::End && event.name == "row") {
                    const bool holdsValue = std::any_of(
                        row->cells.begin(), row->cells.end(),
                        [](const SheetCell& c) { return c.kind != SheetCell::Kind::Empty; });
                    if (holdsValue) {
                        while (row->cells.back().kind == SheetCell::Kind::Empty) {
                            row->cells.pop_back();
                        }
                        document_.rows.push_back(std::move(*row));
                    }
                    row.reset();
                    if (document_.rows.size() >= limits_.rows) {
                        document_.moreRows = true;
                        return false;
                    }
                }
                return true;
            }
            // Inside a cell.
            if (event.kind == Kind::End && event.name == "c" && !inlineText) {
                inCell = false;
                return finishCell(*row, column, cell, type, value, hasValue, hasFormula);
            }
            if (inlineText) {
                if (event.kind == Kind::End && event.name == "is") {
                    value = inlineText->text;
                    hasValue = true;
                    inlineText.reset();
                } else {
                    inlineText->take(event, depth);
                }
            } else if (event.kind == Kind::Start && event.name == "is") {
                inlineText.emplace();
            } else if (event.kind == Kind::Start && (event.name == "v" || event.name == "f")) {
                (event.name == "v" ? inValue : inFormula) = true;
                (event.name == "v" ? hasValue : hasFormula) = true;
            } else if (event.kind == Kind::End && (event.name == "v" || event.name == "f")) {
                inValue = inFormula = false;
            } else if (event.kind == Kind::Text && inValue) {
                value += event.text;
            }
            return true;
        });
    }

    bool finishCell(SheetRow& row, std::size_t column, const std::string& cell,
                    const std::string& type, const std::string& value, bool hasValue,
                    bool hasFormula) {
        if (hasFormula) {
            fail(cell, "a formula; the cell must hold its text or number itself");
            return false;
        }
        SheetCell result;
        if (type == "s") {
            std::size_t index = 0;
            if (!parseCount(value, index, strings_.size()) || index >= strings_.size()) {
                fail(cell, "a shared string \"" + value.substr(0, 20) + "\" that the file lacks");
                return false;
            }
            result = {SheetCell::Kind::Text, strings_[index]};
        } else if (type == "inlineStr" || type == "str") {
            result = {SheetCell::Kind::Text, unescapedText(value)};
        } else if (type.empty() || type == "n") {
            if (hasValue && !value.empty()) {
                result = {SheetCell::Kind::Number, numberText(unescapedText(value))};
            }
        } else if (type == "b") {
            fail(cell, "a logical value (TRUE or FALSE), not a text or number");
            return false;
        } else if (type == "e") {
            fail(cell, "the spreadsheet error " + value);
            return false;
        } else if (type == "d") {
            fail(cell, "a date, not a text or number");
            return false;
        } else {
            fail(cell, "a cell of the unknown type \"" + type + "\"");
            return false;
        }
        if (result.text.empty()) {
            return true;  // an empty cell, perhaps only formatted, far out or not
        }
        if (result.text.size() > limits_.textBytes) {
            fail(cell, "a text of more than " + std::to_string(limits_.textBytes) + " bytes");
            return false;
        }
        if (column >= limits_.columns) {
            fail(cell, "a value beyond column " + columnName(limits_.columns - 1));
            return false;
        }
        row.cells.resize(std::max(row.cells.size(), column + 1));
        row.cells[column] = std::move(result);
        return true;
    }

    ZipReader zip_;
    const SheetLimits& limits_;
    SheetDocument& document_;
    std::vector<std::string> strings_;
    bool failed_ = false;
};

}  // namespace

std::string columnName(std::size_t column) {
    std::string name;
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) {
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return name;
}

std::string cellName(std::size_t row, std::size_t column) {
    return columnName(column) + std::to_string(row);
}

std::string writeXlsx(const std::vector<SheetRow>& rows, std::string_view sheetName) {
    std::size_t columns = 0;
    for (const SheetRow& row : rows) {
        columns = std::max(columns, row.cells.size());
    }
    // A column is text unless each of its cells below the header holds a number.
    std::vector<bool> textColumn(columns, rows.size() < 2);
    std::vector<std::size_t> widths(columns, 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            const bool has = c < rows[r].cells.size();
            if (r > 0 && (!has || rows[r].cells[c].kind != SheetCell::Kind::Number)) {
                textColumn[c] = true;
            }
            if (has) {
                widths[c] = std::max(widths[c], characterCount(rows[r].cells[c].text));
            }
        }
    }

    std::string sheet(kDeclaration);
    sheet += "<worksheet xmlns=\"" + std::string(kMain) + "\" xmlns:r=\"" +
             std::string(kRelations) +
             "\"><sheetViews><sheetView workbookViewId=\"0\">"
             "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
             "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/>"
             "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    if (columns > 0) {
        sheet += "<cols>";
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string index = std::to_string(c + 1);
            sheet += "<col min=\"" + index + "\" max=\"" + index + "\" width=\"" +
                     std::to_string(std::clamp<std::size_t>(widths[c] + 2, 8, 100)) +
                     "\" customWidth=\"1\"" + (textColumn[c] ? " style=\"1\"" : "") + "/>";
        }
        sheet += "</cols>";
    }
    sheet += "<sheetData>";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
            const SheetCell& cell = rows[r].cells[c];
            const std::string reference = cellName(r + 1, c);
            if (cell.kind == SheetCell::Kind::Number) {
                sheet += "<c r=\"" + reference + "\"><v>" + xmlText(cell.text) + "</v></c>";
            } else if (cell.kind == SheetCell::Kind::Text && !cell.text.empty()) {
                sheet += "<c r=\"" + reference + "\" s=\"" + (r == 0 ? "2" : "1") +
                         "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xmlText(cell.text) +
                         "</t></is></c>";
            } else if (textColumn[c]) {
                sheet += "<c r=\"" + reference + "\" s=\"1\"/>";
            }
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";

    const std::string contentTypes =
        std::string(kDeclaration) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>";
    const auto relationships = [](std::string_view list) {
        return std::string(kDeclaration) + "<Relationships xmlns=\"" +
               std::string(kPackageRelations) + "\">" + std::string(list) + "</Relationships>";
    };
    const std::string relation = "<Relationship Id=\"rId1\" Type=\"" + std::string(kRelations);
    // A sheet's name has at most 31 characters, none of []:*?/\ (spreadsheets refuse others).
    std::string name(sheetName.substr(0, 31));
    for (char& c : name) {
        c = std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    }
    if (name.empty()) {
        name = "Sheet1";
    }
    const std::vector<ZipPart> parts{
        {"[Content_Types].xml", contentTypes},
        {"_rels/.rels", relationships(relation + "/officeDocument\" Target=\"xl/workbook.xml\"/>")},
        {"xl/workbook.xml", std::string(kDeclaration) + "<workbook xmlns=\"" + std::string(kMain) +
                                "\" xmlns:r=\"" + std::string(kRelations) +
                                "\"><sheets><sheet name=\"" + xmlText(name) +
                                "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         relationships(relation + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>" +
                       "<Relationship Id=\"rId2\" Type=\"" + std::string(kRelations) +
                       "/styles\" Target=\"styles.xml\"/>")},
        {"xl/styles.xml", std::string(kDeclaration) + "<styleSheet xmlns=\"" + std::string(kMain) +
                              "\">" + std::string(kStyles) + "</styleSheet>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    return writeZip(parts);
}

SheetDocument readXlsx(std::string_view bytes, const SheetLimits& limits) {
    SheetDocument document;
    WorkbookReader(bytes, limits, document).read();
    return document;
}

}  // namespace text_formats
