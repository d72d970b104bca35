// The .xlsx reader and writer: the zip container, the XML under it, and a sheet as Excel and
// LibreOffice save one; every refusal names its cell or its part.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_formats/xlsx_sheet.h"
#include "text_formats/xml_reader.h"
#include "text_formats/zip_archive.h"

#include "text_format_cases.h"

namespace text_formats::test {
namespace {

using ::testing::HasSubstr;

// --- zip ---

TEST(ZipTest, PartsComeBackAsWrittenAndTheBytesAreTheSameEachTime) {
    std::string big;
    for (int i = 0; i < 20000; ++i) {
        big += static_cast<char>(i * 7919 % 251);
    }
    const std::vector<ZipPart> parts{{"a.xml", "<a/>"}, {"dir/empty", ""}, {"big.bin", big}};
    const std::string zip = writeZip(parts);
    EXPECT_EQ(zip, writeZip(parts));
    ZipReader reader(zip);
    ASSERT_EQ(reader.failure(), "");
    for (const ZipPart& part : parts) {
        const ZipEntry* entry = reader.find(part.name);
        ASSERT_NE(entry, nullptr) << part.name;
        EXPECT_EQ(entry->method, 8u);
        EXPECT_EQ(reader.read(*entry), part.content) << part.name;
    }
    EXPECT_NE(reader.find("A.XML"), nullptr);  // part names are compared without case
    EXPECT_EQ(reader.find("b.xml"), nullptr);
}

struct ZipDamage {
    std::string label;
    std::size_t offset;  // from the start; a byte there is changed
    std::string failure;
};

TEST(ZipTest, DamageIsFoundNotRead) {
    const std::string zip = writeZip(std::vector<ZipPart>{{"p.xml", std::string(500, 'x')}});
    // Local header (30 + 5 name bytes), data, directory.
    const std::vector<ZipDamage> cases{
        {"local signature", 0, "is not where the directory says"},
        {"method", 8, "compressed by method"},
        {"checksum", 14, "damaged"},
        {"size", 22, "damaged"},
        {"data", 36, "damaged"},
    };
    for (const ZipDamage& damage : cases) {
        std::string bytes = zip;
        bytes[damage.offset] = static_cast<char>(bytes[damage.offset] ^ 0x5A);
        // The directory repeats method, checksum and sizes: damage them there as well.
        const std::size_t directory = bytes.find("PK\x01\x02");
        if (damage.offset >= 8 && damage.offset < 26) {
            bytes[directory + damage.offset + 2] =
                static_cast<char>(bytes[directory + damage.offset + 2] ^ 0x5A);
        }
        ZipReader reader(bytes);
        std::string failure = reader.failure();
        if (failure.empty()) {
            EXPECT_FALSE(reader.read(*reader.find("p.xml"))) << damage.label;
            failure = reader.failure();
        }
        EXPECT_THAT(failure, HasSubstr(damage.failure)) << damage.label;
    }
    for (const std::size_t cut :
         {std::size_t{0}, std::size_t{21}, zip.size() / 2, zip.size() - 1}) {
        EXPECT_NE(ZipReader(zip.substr(0, cut)).failure(), "") << cut;
    }
}

TEST(ZipTest, LimitsAreKeptBeforeAnythingIsInflated) {
    // 10 MB of one byte deflate to a few kB.
    const std::string zip =
        writeZip(std::vector<ZipPart>{{"a", std::string(10 << 20, 'a')}, {"b", "b"}});
    ZipReader small(zip, ZipLimits{10, 1 << 20});
    ASSERT_EQ(small.failure(), "");
    EXPECT_FALSE(small.read(*small.find("a")));
    EXPECT_THAT(small.failure(), HasSubstr("at most 1048576"));
    EXPECT_THAT(ZipReader(zip, ZipLimits{1, 1 << 20}).failure(), HasSubstr("2 parts"));
}

// --- XML ---

std::string events(std::string_view xml) {
    XmlReader reader{xml};
    std::string out;
    for (XmlEvent event = reader.next(); event.kind != XmlEvent::Kind::Finished;
         event = reader.next()) {
        switch (event.kind) {
            case XmlEvent::Kind::Start:
                out += "<" + event.name;
                for (const auto& [name, value] : event.attributes) {
                    out += " " + name + "=" + value;
                }
                out += ">";
                break;
            case XmlEvent::Kind::End:
                out += "</" + event.name + ">";
                break;
            case XmlEvent::Kind::Text:
                out += "[" + event.text + "]";
                break;
            default:
                return out + "!" + event.text;
        }
    }
    return out;
}

TEST(XmlReaderTest, ReadsWhatOfficeDocumentsHold) {
    EXPECT_EQ(events("<?xml version=\"1.0\"?>\r\n<!-- c --><x:a x:b='1' c=\"&lt;&#65;&#x42;\">"
                     "t&amp;<![CDATA[<&>]]>\r\n<e/></x:a>\n"),
              "<a b=1 c=<AB>[t&<&>\n]<e></e></a>");
    EXPECT_EQ(events("<a>x\ry\r\nz&#13;</a>"), "<a>[x\ny\nz\r]</a>");
    EXPECT_EQ(events("<a>&#x1F600;</a>"), "<a>[\xF0\x9F\x98\x80]</a>");
}

TEST(XmlReaderTest, RefusesWhatItCannotRead) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<a></b>", "does not match"},    {"<a>", "ends inside <a>"},
        {"", "no root element"},          {"<!DOCTYPE a [<!ENTITY x \"y\">]><a/>", "document type"},
        {"<a>&bogus;</a>", "reference"},  {"<a>&#0;</a>", "reference"},
        {"<a>&#xD800;</a>", "reference"}, {"<a b=c/>", "not in quotes"},
        {"<a b></a>", "has no value"},    {"<a/><b/>", ""},  // what follows the root is not read
        {"text<a/>", "outside the root"}, {"<a><![CDATA[x</a>", "CDATA"},
    };
    for (const auto& [xml, failure] : cases) {
        const std::string seen = events(xml);
        if (failure.empty()) {
            EXPECT_EQ(seen, "<a></a>") << xml;
        } else {
            EXPECT_THAT(seen, HasSubstr("!")) << xml;
            EXPECT_THAT(seen, HasSubstr(failure)) << xml;
        }
    }
    std::string deep;
    for (int i = 0; i < 70; ++i) {
        deep += "<a>";
    }
    EXPECT_THAT(events(deep), HasSubstr("nested deeper than 64"));
}

// --- sheets ---

SheetCell text(std::string value) {
    return {SheetCell::Kind::Text, std::move(value)};
}
SheetCell number(std::string value) {
    return {SheetCell::Kind::Number, std::move(value)};
}

TEST(XlsxTest, EveryTextComesBackExactly) {
    std::string allBytes;  // every character below 0x100, and the escape's own look-alikes
    for (int c = 1; c < 0x80; ++c) {
        allBytes.push_back(static_cast<char>(c));
    }
    const std::vector<std::string> texts{
        allBytes, std::string("nul\0inside", 10), "\r\n\r", " leading and trailing ",
        "_x0041_ _x005F_ _x00 _X0041_ _x0041", "\xC2\x81\xC2\x9F \xEF\xBF\xBE\xEF\xBF\xBF",
        "=2+2 to ile?", "1/2", "0012",
        // As long as a cell may be, and seven times that
        // when escaped.
        std::string(32767, '\x01')};
    std::vector<SheetRow> rows{{1, {text("header"), text("n")}}};
    for (const std::string& value : texts) {
        rows.push_back({0, {text(value), number("4294967295")}});
    }
    const SheetDocument read = readXlsx(writeXlsx(rows, "dane500.dat"));
    ASSERT_FALSE(read.error) << read.error->message;
    ASSERT_EQ(read.rows.size(), rows.size());
    for (std::size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(read.rows[r].number, r + 1);
        ASSERT_EQ(read.rows[r].cells.size(), 2u);
        EXPECT_EQ(read.rows[r].cells[0].kind, SheetCell::Kind::Text);
        EXPECT_EQ(read.rows[r].cells[0].text, texts[r - 1]);
        EXPECT_EQ(read.rows[r].cells[1].kind, SheetCell::Kind::Number);
        EXPECT_EQ(read.rows[r].cells[1].text, "4294967295");
    }
}

TEST(XlsxTest, WritesTextCellsAFrozenHeaderAndWidths) {
    const std::string zip = writeXlsx(
        {{1, {text("status"), text("question")}}, {2, {number("1"), text("Ile?")}}}, "dane500.dat");
    ZipReader reader(zip);
    const std::string sheet = *reader.read(*reader.find("xl/worksheets/sheet1.xml"));
    EXPECT_THAT(sheet, HasSubstr("state=\"frozen\""));
    EXPECT_THAT(sheet, HasSubstr("<c r=\"A2\"><v>1</v></c>"));
    EXPECT_THAT(sheet, HasSubstr("<c r=\"B2\" s=\"1\" t=\"inlineStr\"><is><t "
                                 "xml:space=\"preserve\">Ile?</t></is></c>"));
    // A number column takes no text style; a text column does, so an edit stays text.
    EXPECT_THAT(sheet, HasSubstr("<col min=\"1\" max=\"1\" width=\"8\" customWidth=\"1\"/>"));
    EXPECT_THAT(sheet, HasSubstr("<col min=\"2\" max=\"2\" width=\"10\" customWidth=\"1\" "
                                 "style=\"1\"/>"));
    const std::string styles = *reader.read(*reader.find("xl/styles.xml"));
    EXPECT_THAT(styles, HasSubstr("numFmtId=\"49\""));

    // A name that a spreadsheet would refuse is made one it takes.
    ZipReader named(writeXlsx({}, "level [500]: a/b*c?d\\e and more than 31 characters"));
    EXPECT_THAT(*named.read(*named.find("xl/workbook.xml")),
                HasSubstr("<sheet name=\"level _500__ a_b_c_d_e and more\" "));
}

// A workbook as another program saves it: parts given, the rest as Excel writes them.
std::string workbook(const std::string& sheetData, const std::string& sharedStrings = "",
                     const std::string& sheetTarget = "worksheets/sheet1.xml") {
    std::vector<ZipPart> parts{
        {"[Content_Types].xml", "<Types/>"},
        {"_rels/.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"http://x/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<x:workbook xmlns:x=\"m\" xmlns:r=\"r\"><x:sheets><x:sheet name=\"A\" sheetId=\"1\" "
         "r:id=\"rId3\"/><x:sheet name=\"B\" sheetId=\"2\" r:id=\"rId1\"/></x:sheets>"
         "</x:workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"http://x/worksheet\" "
         "Target=\"worksheets/other.xml\"/><Relationship Id=\"rId3\" Type=\"http://x/worksheet\" "
         "Target=\"" +
             sheetTarget +
             "\"/><Relationship Id=\"rId2\" Type=\"http://x/sharedStrings\" "
             "Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst>" + sharedStrings + "</sst>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetViews/><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/worksheets/other.xml",
         "<worksheet><sheetData><row><c t=\"b\"><v>1</v></c></row>"
         "</sheetData></worksheet>"}};
    return writeZip(parts);
}

using Rows = std::vector<std::vector<std::string>>;  // "N:" marks a number cell

Rows cellsOf(const SheetDocument& document) {
    Rows rows;
    for (const SheetRow& row : document.rows) {
        rows.push_back({std::to_string(row.number)});
        for (const SheetCell& cell : row.cells) {
            rows.back().push_back((cell.kind == SheetCell::Kind::Number ? "N:" : "") + cell.text);
        }
    }
    return rows;
}

TEST(XlsxTest, WhatANumberCellHoldsComesBackAsWritten) {
    // Whole numbers in plain digits; anything else as it was written, even what is no number.
    const std::vector<SheetRow> rows{
        {1, {number("12"), number("0.5"), number("-3"), number("\x01<not>_x0041_")}}};
    const SheetDocument read = readXlsx(writeXlsx(rows, "numbers"));
    ASSERT_FALSE(read.error) << read.error->message;
    EXPECT_EQ(cellsOf(read), (Rows{{"1", "N:12", "N:0.5", "N:-3", "N:\x01<not>_x0041_"}}));
}

TEST(XlsxTest, ReadsTheFirstSheetAsSpreadsheetsSaveIt) {
    const std::string sheet =
        "<row r=\"1\" spans=\"1:3\"><c r=\"A1\" s=\"3\" t=\"s\"><v>0</v></c>"
        "<c r=\"C1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" s=\"1\"/><c r=\"B2\" s=\"1\"/></row>"  // styled, but empty
        "<row r=\"4\"><c><v>4.294967295E9</v></c><c t=\"n\"><v>12</v></c>"
        "<c t=\"inlineStr\"><is><t>in</t><t>line</t></is></c><c t=\"str\"><v>s</v></c></row>"
        "<row><c r=\"B5\"><v>0.5</v></c><c r=\"D5\" t=\"s\"><v>2</v></c></row>"
        "<row r=\"7\"/><row r=\"8\"><c r=\"A8\" t=\"s\"><v>3</v></c><c r=\"B8\"/></row>"
        "<row r=\"9\"><c r=\"XFD9\" s=\"2\"/></row>";  // formatted far out, but empty
    const std::string strings =
        "<si><t>first</t></si>"
        "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">rich </t></r><r><t>text</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si>"
        "<si><t>a_x000D_b</t></si><si><t/></si>";
    const SheetDocument read = readXlsx(workbook(sheet, strings, "/xl/worksheets/sheet1.xml"));
    ASSERT_FALSE(read.error) << read.error->message;
    EXPECT_EQ(cellsOf(read), (Rows{{"1", "first", "", "rich text"},
                                   {"4", "N:4294967295", "N:12", "inline", "s"},
                                   {"5", "", "N:0.5", "", "a\rb"}}));
}

TEST(XlsxTest, RefusesWhatItCannotTakeByCell) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"3\"><c r=\"B3\" t=\"e\">"
         "<v>#DIV/0!</v></c></row>",
         "B3", "error #DIV/0!"},
        {"<row r=\"2\"><c r=\"C2\"><f>1+1</f><v>2</v></c></row>", "C2", "a formula"},
        {"<row r=\"2\"><c r=\"A2\" t=\"b\"><v>1</v></c></row>", "A2", "logical value"},
        {"<row r=\"2\"><c r=\"A2\" t=\"d\"><v>2026-01-02</v></c></row>", "A2", "a date"},
        {"<row r=\"2\"><c r=\"A2\" t=\"s\"><v>9</v></c></row>", "A2", "lacks"},
        {"<row r=\"3\"/><row r=\"2\"/>", "A2", "comes after row 3"},
        {"<row r=\"2\"><c r=\"B2\"/><c r=\"A2\"/></row>", "C2", "out of its place"},
        {"<row r=\"2\"><c r=\"A3\"/></row>", "A2", "out of its place"},
        {"<row r=\"2\"><c r=\"BM2\"><v>1</v></c></row>", "BM2", "beyond column BL"},
        {"<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>" + std::string(40000, 'x') +
             "</t></is></c></row>",
         "A2", "more than 32767 bytes"},
        {"<row r=\"2\"><c r=\"A2\"><v>1</x></c></row>", "", "does not match"},
        {"<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>" + std::string(32767, 'x') +
             "_x0041_</t></is></c></row>",
         "A2", "more than 32767 bytes"},
    };
    for (const auto& [sheet, cell, message] : cases) {
        const SheetDocument read = readXlsx(workbook(sheet));
        ASSERT_TRUE(read.error) << sheet;
        EXPECT_EQ(read.error->cell, cell) << sheet;
        EXPECT_THAT(read.error->message, HasSubstr(message)) << sheet;
    }
}

TEST(XlsxTest, RefusesAFileThatIsNoWorkbook) {
    EXPECT_THAT(readXlsx("status,number\r\n").error->message, HasSubstr("not a zip file"));
    EXPECT_THAT(readXlsx(writeZip(std::vector<ZipPart>{{"a", "b"}})).error->message,
                HasSubstr("xl/workbook.xml is missing"));
    SheetLimits limits;
    limits.rows = 2;
    const SheetDocument cut =
        readXlsx(workbook("<row><c><v>1</v></c></row><row><c><v>2</v></c></row>"
                          "<row><c><v>3</v></c></row>"),
                 limits);
    EXPECT_FALSE(cut.error);
    EXPECT_EQ(cut.rows.size(), 2u);
    EXPECT_TRUE(cut.moreRows);
}

}  // namespace
}  // namespace text_formats::test
