/*
 * Turns rows of cells into the bytes of an .xlsx workbook. writeXlsx hands its one sheet to
 * writeXlsxSheets, which makes a part per sheet through worksheetXml and collects the content
 * type, workbook entry and relationship that refer to it. worksheetXml goes over the rows twice:
 * first to settle each column's width and whether it is text, then to write the cells, which
 * depend on that choice. Texts and sheet names pass through xmlText before they enter the markup.
 * The finished parts go to writeZip.
 */
#include "text_formats/xlsx_sheet.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text_formats/xlsx_text_escape.h"
#include "text_formats/zip_archive.h"

namespace text_formats {
namespace {

constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the namespace of the r: prefix, and as the stem of relationship types, to which
// "/worksheet", "/styles" or "/officeDocument" is added.
constexpr std::string_view kRelations =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kPackageRelations =
    "http://schemas.openxmlformats.org/package/2006/relationships";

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

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: "żó" has 4
// bytes but counts 2. Counting bytes would make columns of accented text too wide.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

std::string columnName(std::size_t column) {
    std::string name;
    // These letters have no zero, so n counts from 1 and gives up 1 before each division. Column
    // 27: n = 28 gives 27 % 26 = 1, "B", then n = 27 / 26 = 1 gives "A", so "AB". Column 25 ends
    // after one turn as "Z".
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) {
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return name;
}

std::string cellName(std::size_t row, std::size_t column) {
    return columnName(column) + std::to_string(row);
}

namespace {

// One worksheet part.
std::string worksheetXml(const std::vector<SheetRow>& rows) {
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
            // A missing cell makes its column text just as a text cell does, so one gap below the
            // header is enough. The header is left out of this test but counts for the width.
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
    // The format wants at least one col inside cols, and cols before sheetData, so a sheet without
    // cells leaves the element out.
    if (columns > 0) {
        sheet += "<cols>";
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string index = std::to_string(c + 1);
            // Two characters of padding, then kept within 8 to 100: a longest text of 3 gives 5,
            // so 8; one of 20 gives 22; one of 150 gives 100. The column's style covers cells
            // without an element of their own, so what is typed below the last row stays text.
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
            // A number is written with neither type nor style, so it falls to style 0, General;
            // the cell's format and shown are not written.
            if (cell.kind == SheetCell::Kind::Number) {
                sheet += "<c r=\"" + reference + "\"><v>" + xmlText(cell.text) + "</v></c>";
            } else if (cell.kind == SheetCell::Kind::Text && !cell.text.empty()) {
                // The text sits in the cell itself, so the workbook needs no shared strings part.
                // Without xml:space, blanks at either end could be lost.
                sheet += "<c r=\"" + reference + "\" s=\"" + (r == 0 ? "2" : "1") +
                         "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xmlText(cell.text) +
                         "</t></is></c>";
            } else if (textColumn[c]) {
                // An empty cell names the text style itself. The one kind left out altogether is
                // an empty header above a column of numbers, since an empty cell further down has
                // made its column text.
                sheet += "<c r=\"" + reference + "\" s=\"1\"/>";
            }
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";

    return sheet;
}

// A sheet's name has at most 31 characters, none of []:*?/\\ (spreadsheets refuse others).
std::string sheetNameOf(std::string_view sheetName) {
    std::string name(sheetName.substr(0, 31));
    for (char& c : name) {
        c = std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    }
    return name.empty() ? std::string("Sheet1") : name;
}

}  // namespace

std::string writeXlsx(const std::vector<SheetRow>& rows, std::string_view sheetName) {
    return writeXlsxSheets({{std::string(sheetName), rows}});
}

std::string writeXlsxSheets(const std::vector<NamedSheet>& sheets) {
    std::string overrides;
    std::string sheetList;
    std::string sheetRelations;
    std::vector<ZipPart> sheetParts;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // One number ties the lists together: the second sheet is worksheets/sheet2.xml with
        // sheetId 2 and relationship rId2. The workbook finds the part through that id, so the
        // three lists must change together.
        const std::string number = std::to_string(i + 1);
        const std::string part = "worksheets/sheet" + number + ".xml";
        overrides += "<Override PartName=\"/xl/" + part +
                     "\" ContentType=\"application/"
                     "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        sheetList += "<sheet name=\"" + xmlText(sheetNameOf(sheets[i].name)) + "\" sheetId=\"" +
                     number + "\" r:id=\"rId" + number + "\"/>";
        sheetRelations += "<Relationship Id=\"rId" + number + "\" Type=\"" +
                          std::string(kRelations) + "/worksheet\" Target=\"" + part + "\"/>";
        sheetParts.push_back({"xl/" + part, worksheetXml(sheets[i].rows)});
    }
    // The first id after the sheets' own, as ids within one .rels part must differ: two sheets
    // take rId1 and rId2, the styles rId3.
    const std::string stylesId = "rId" + std::to_string(sheets.size() + 1);
    const std::string contentTypes =
        std::string(kDeclaration) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        + overrides +
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>";
    const auto relationships = [](std::string_view list) {
        return std::string(kDeclaration) + "<Relationships xmlns=\"" +
               std::string(kPackageRelations) + "\">" + std::string(list) + "</Relationships>";
    };
    // Ends inside the Type attribute; its use below adds the rest. This rId1 does not clash with
    // the first sheet's, which stands in another .rels part.
    const std::string relation = "<Relationship Id=\"rId1\" Type=\"" + std::string(kRelations);
    std::vector<ZipPart> parts{
        {"[Content_Types].xml", contentTypes},
        {"_rels/.rels", relationships(relation + "/officeDocument\" Target=\"xl/workbook.xml\"/>")},
        {"xl/workbook.xml", std::string(kDeclaration) + "<workbook xmlns=\"" + std::string(kMain) +
                                "\" xmlns:r=\"" + std::string(kRelations) +
                                "\"><sheets>" + sheetList + "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         relationships(sheetRelations + "<Relationship Id=\"" + stylesId + "\" Type=\"" +
                       std::string(kRelations) + "/styles\" Target=\"styles.xml\"/>")},
        {"xl/styles.xml", std::string(kDeclaration) + "<styleSheet xmlns=\"" + std::string(kMain) +
                              "\">" + std::string(kStyles) + "</styleSheet>"},
    };
    parts.insert(parts.end(), sheetParts.begin(), sheetParts.end());
    return writeZip(parts);
}

}  // namespace text_formats
