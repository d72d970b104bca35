/*
 * Builds the bytes of an xlsx workbook from a FixtureWorkbook, writing the XML by hand so that
 * tests can have forms a normal writer wouldn't give. workbookBytes turns the sheets into
 * worksheet parts through sheetXml, and gathers the matching entries for the workbook, its
 * relationships and the content types on the way. The parts stay plain UTF-8 without an XML
 * declaration until the end, when encoded adds one and converts them, and writeZip packs the
 * result. Nothing is kept between calls.
 */
#include "workbook_fixture.h"

#include <array>
#include <cstdint>

#include "export_samples.h"
#include "text_formats/xlsx_sheet.h"
#include "text_formats/zip_archive.h"

namespace qbank::test {
namespace {

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelations =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Serves both attribute values and element text, which is why the double quote is replaced as
// well. A lone > may stand in either, so it is left: a<"b" becomes a&lt;&quot;b&quot;.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
    }
    return out;
}

std::string sheetXml(const std::vector<FixtureRow>& rows,
                     const std::vector<std::string>& columns = {}) {
    // Starts with one empty row, which the loop below fills as the header through all[0]. The
    // caller's rows therefore begin at sheet row 2.
    std::vector<FixtureRow> all{{}};
    for (const std::string& column :
         columns.empty() ? std::vector<std::string>(kColumns.begin(), kColumns.end()) : columns) {
        all[0].push_back({column, false, kTextStyle});
    }
    all.insert(all.end(), rows.begin(), rows.end());
    std::string xml = std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData>";
    for (std::size_t r = 0; r < all.size(); ++r) {
        xml += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (std::size_t c = 0; c < all[r].size(); ++c) {
            const FixtureCell& cell = all[r][c];
            // The address is written out with the row counted from one and the column from zero,
            // so cells keep their places when an empty one before them is skipped.
            const std::string start = "<c r=\"" + text_formats::cellName(r + 1, c) + "\" s=\"" +
                                      std::to_string(cell.style) + "\"";
            // A number's text goes in as it stands, unescaped, so a test can give any spelling of
            // it but no markup. An empty text cell gets no element at all, while an empty number
            // still gets an empty value.
            if (cell.number) {
                xml += start + "><v>" + cell.text + "</v></c>";
            } else if (!cell.text.empty()) {
                xml += start + " t=\"inlineStr\"><is><t>" + escaped(cell.text) + "</t></is></c>";
            }
        }
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

// UTF-8 to UTF-16 code units (the characters of the Basic Multilingual Plane these tests use).
std::string encoded(const std::string& utf8, FixtureWorkbook::Encoding encoding) {
    using Encoding = FixtureWorkbook::Encoding;
    // The declaration goes in front before the conversion, so in UTF-16 it is converted with the
    // rest. It says only UTF-16 for both byte orders, and the mark at the start tells them apart.
    const std::string declaration =
        "<?xml version=\"1.0\" encoding=\"" +
        std::string(encoding == Encoding::Utf8 || encoding == Encoding::Utf8WithMark ? "UTF-8"
                                                                                     : "UTF-16") +
        "\" standalone=\"yes\"?>\r\n";
    const std::string text = declaration + utf8;
    if (encoding == Encoding::Utf8) {
        return text;
    }
    if (encoding == Encoding::Utf8WithMark) {
        return "\xEF\xBB\xBF" + text;
    }
    const bool big = encoding == Encoding::Utf16BigEndian;
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    // The input must be well-formed UTF-8, as the bytes after a lead byte are read without a
    // check. For example ł, the bytes C5 82, gives 05 from the lead byte, then 05 << 6 | 02 =
    // 0142, written as 42 01 in little-endian order and 01 42 in big-endian.
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        std::uint32_t unit = byte;
        std::size_t length = 1;
        if (byte >= 0xE0) {
            unit = byte & 0x0F;
            length = 3;
        } else if (byte >= 0xC0) {
            unit = byte & 0x1F;
            length = 2;
        }
        for (std::size_t k = 1; k < length; ++k) {
            unit = (unit << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
        }
        i += length;
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        // The braces make a string of exactly two chars, so the zero high byte of an ASCII letter
        // is kept.
        out += big ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

}  // namespace

// The cells are in column order, and the empty ones hold places: without them the two zeros would
// move out of the eighth and ninth columns.
FixtureRow plainRow(unsigned number) {
    return {numberCell("1"),
            numberCell(std::to_string(number)),
            {"q"},
            {},
            {},
            {},
            {},
            numberCell("0"),
            numberCell("0"),
            {}};
}

FixtureCell numberCell(std::string value, int style) {
    return {std::move(value), true, style};
}

std::string workbookBytes(const FixtureWorkbook& workbook) {
    std::string sheets;
    std::string relations;
    std::string types;
    std::vector<text_formats::ZipPart> parts;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        const FixtureSheet& sheet = workbook.sheets[i];
        // This one number ties the sheet's entries together: the second sheet has sheetId 2 and
        // rId2, which the relationships lead to worksheets/sheet2.xml.
        const std::string number = std::to_string(i + 1);
        // The hidden piece closes the sheetId value and leaves its own last quote to the text that
        // follows, giving sheetId="2" state="hidden" r:id="rId2".
        sheets += "<sheet name=\"" + escaped(sheet.name) + "\" sheetId=\"" + number +
                  (sheet.hidden ? "\" state=\"hidden" : "") + "\" r:id=\"rId" + number + "\"/>";
        relations += "<Relationship Id=\"rId" + number + "\" Type=\"" + kRelations +
                     "/worksheet\" Target=\"worksheets/sheet" + number + ".xml\"/>";
        types += "<Override PartName=\"/xl/worksheets/sheet" + number +
                 ".xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        parts.push_back({"xl/worksheets/sheet" + number + ".xml", sheetXml(sheet.rows, sheet.columns)});
    }
    relations += std::string("<Relationship Id=\"rIdStyles\" Type=\"") + kRelations +
                 "/styles\" Target=\"styles.xml\"/>";
    // A cell's s attribute is an index into cellXfs, so the order of its seven entries must follow
    // FixtureStyle: index 4, kMoneyStyle, leads to format 164, defined just above. The entry under
    // cellStyleXfs isn't part of that count, and a reader that included it would be one style off.
    const std::string styles =
        std::string("<styleSheet xmlns=\"") + kMain +
        "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
        "formatCode=\"#,##0.00\\ &quot;z\xC5\x82&quot;\"/></numFmts>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"10\"/></cellStyleXfs><cellXfs count=\"7\">"
        "<xf numFmtId=\"0\"/><xf numFmtId=\"49\"/><xf numFmtId=\"14\"/><xf numFmtId=\"9\"/>"
        "<xf numFmtId=\"164\"/><xf numFmtId=\"2\"/><xf numFmtId=\"20\"/></cellXfs></styleSheet>";
    // These parts go in front of the sheets, but can only be made after the loop, when the lists
    // they hold are complete.
    parts.insert(
        parts.begin(),
        {{"[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>" +
              types + "</Types>"},
         {"_rels/.rels",
          std::string("<Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"") +
              kRelations + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml", std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" +
                                 kRelations + "\"><sheets>" + sheets + "</sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
              relations + "</Relationships>"},
         {"xl/styles.xml", styles}});
    // Gives the archive a second entry under the first sheet's name, placed last. It takes the
    // default header even if the first sheet had columns of its own.
    if (workbook.appendedFirstSheet) {
        parts.push_back({"xl/worksheets/sheet1.xml", sheetXml(*workbook.appendedFirstSheet)});
    }
    // Runs once over all the parts, the content types and relationships included. A part added
    // after this loop would have neither a declaration nor the chosen encoding.
    for (text_formats::ZipPart& part : parts) {
        part.content = encoded(part.content, workbook.encoding);
    }
    return text_formats::writeZip(parts);
}

}  // namespace qbank::test
