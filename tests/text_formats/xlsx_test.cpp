// The .xlsx reader and writer: the zip container, the XML under it, and a sheet as Excel and
// LibreOffice save one; every refusal names its cell or its part.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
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
    // 251 is prime and does not divide 7919, so each run of 251 bytes holds the values 0 to 250
    // once, NUL and high bytes among them. The largest product, 19999 * 7919 = 158372081, still
    // fits in an int.
    for (int i = 0; i < 20000; ++i) {
        big += static_cast<char>(i * 7919 % 251);
    }
    const std::vector<ZipPart> parts{{"a.xml", "<a/>"}, {"dir/empty", ""}, {"big.bin", big}};
    const std::string zip = writeZip(parts);
    // Equal parts must give equal bytes, so nothing that changes between calls, such as the
    // current time, may enter the headers.
    EXPECT_EQ(zip, writeZip(parts));
    ZipReader reader(zip);
    ASSERT_EQ(reader.failure(), "");
    for (const ZipPart& part : parts) {
        const ZipEntry* entry = reader.find(part.name);
        ASSERT_NE(entry, nullptr) << part.name;
        // Method 8 is deflate; the empty part uses it as well.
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
    // Offset 8 is the method in the local header, 14 the checksum and 22 the uncompressed size.
    // The content starts at 35, so 36 is its second byte.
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
        // XOR with a value other than zero is sure to change the byte, and it changes two equal
        // bytes alike, which the directory copy below relies on.
        bytes[damage.offset] = static_cast<char>(bytes[damage.offset] ^ 0x5A);
        // The directory repeats method, checksum and sizes: damage them there as well.
        const std::size_t directory = bytes.find("PK\x01\x02");
        // A directory entry has one more two-byte field ahead of these, so each sits 2 further on:
        // the method at 10, the checksum at 16, the size at 24. With both copies still in
        // agreement, the test gets past a mere comparison of the two. The signature and the data
        // have no copy there and are left out by the range.
        if (damage.offset >= 8 && damage.offset < 26) {
            bytes[directory + damage.offset + 2] =
                static_cast<char>(bytes[directory + damage.offset + 2] ^ 0x5A);
        }
        ZipReader reader(bytes);
        std::string failure = reader.failure();
        // Some damage shows as soon as the directory is read, some only when the part is inflated.
        // In the second case read must return nothing and leave its reason in failure.
        if (failure.empty()) {
            EXPECT_FALSE(reader.read(*reader.find("p.xml"))) << damage.label;
            failure = reader.failure();
        }
        EXPECT_THAT(failure, HasSubstr(damage.failure)) << damage.label;
    }
    // An empty file, one byte less than the 22 of the smallest end record, half a file, and a file
    // without its last byte.
    for (const std::size_t cut :
         {std::size_t{0}, std::size_t{21}, zip.size() / 2, zip.size() - 1}) {
        // The cut string is a temporary that lives until the end of this full expression, which is
        // long enough for failure to be read.
        EXPECT_NE(ZipReader(zip.substr(0, cut)).failure(), "") << cut;
    }
}

TEST(ZipTest, LimitsAreKeptBeforeAnythingIsInflated) {
    // 10 MB of one byte deflate to a few kB.
    const std::string zip =
        writeZip(std::vector<ZipPart>{{"a", std::string(10 << 20, 'a')}, {"b", "b"}});
    // The limits are 10 parts and 1048576 bytes, against a part of 10485760. The directory is
    // accepted, so the refusal comes from read and concerns this part alone.
    ZipReader small(zip, ZipLimits{10, 1 << 20});
    ASSERT_EQ(small.failure(), "");
    EXPECT_FALSE(small.read(*small.find("a")));
    EXPECT_THAT(small.failure(), HasSubstr("at most 1048576"));
    // Too many parts are refused on opening, before a part is asked for.
    EXPECT_THAT(ZipReader(zip, ZipLimits{1, 1 << 20}).failure(), HasSubstr("2 parts"));
}

// The second pair differs only in case. As find ignores case, such names would be ambiguous too,
// and the message quotes the later spelling.
TEST(ZipTest, ANameGivenTwiceIsRefused) {
    // Appending a rewritten part to a zip leaves both; readers differ on which they take.
    for (const auto& [first, second] : std::vector<std::pair<std::string, std::string>>{
             {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
             {"xl/worksheets/sheet1.xml", "XL/Worksheets/Sheet1.xml"}}) {
        const ZipReader reader(
            writeZip(std::vector<ZipPart>{{first, "<old/>"}, {"other", ""}, {second, "<new/>"}}));
        EXPECT_THAT(reader.failure(), HasSubstr("two parts named " + second)) << second;
        // After a refusal even a name that is in the file is not found, so a caller that overlooks
        // failure gets no part.
        EXPECT_EQ(reader.find(first), nullptr) << second;
    }
}

// --- XML ---

std::string events(std::string_view xml) {
    // Flattens the events into one string that a test can compare: tags with their attributes,
    // text in square brackets, and a failure as "!" with its message.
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
            // Finished ends the loop and the other kinds are handled above, so what arrives here
            // is the failure. The return is what stops the loop, whose condition watches for
            // Finished alone.
            default:
                return out + "!" + event.text;
        }
    }
    return out;
}

TEST(XmlReaderTest, ReadsWhatOfficeDocumentsHold) {
    // The declaration, the comment and the white space after the root give no events, and prefixes
    // are dropped from elements and attributes alike. Text, a reference, CDATA and the line break
    // after it arrive as one piece of text. The empty element <e/> gives a start and an end, so a
    // caller needs no special case for it.
    EXPECT_EQ(events("<?xml version=\"1.0\"?>\r\n<!-- c --><x:a x:b='1' c=\"&lt;&#65;&#x42;\">"
                     "t&amp;<![CDATA[<&>]]>\r\n<e/></x:a>\n"),
              "<a b=1 c=<AB>[t&<&>\n]<e></e></a>");
    // A literal CR or CRLF becomes LF, as XML demands, but a CR written as a reference is kept.
    EXPECT_EQ(events("<a>x\ry\r\nz&#13;</a>"), "<a>[x\ny\nz\r]</a>");
    EXPECT_EQ(events("<a>&#x1F600;</a>"), "<a>[\xF0\x9F\x98\x80]</a>");
}

TEST(XmlReaderTest, RefusesWhatItCannotRead) {
    // An empty second string marks XML that is accepted. Zero and the surrogate D800 are refused
    // as references because they are no XML characters.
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
    // None of the 70 elements is closed, so the expected message also shows that the depth is
    // checked while reading, before the missing end tags are noticed.
    for (int i = 0; i < 70; ++i) {
        deep += "<a>";
    }
    EXPECT_THAT(events(deep), HasSubstr("nested deeper than 64"));
}

// --- sheets ---

SheetCell text(std::string value) {
    return {SheetCell::Kind::Text, std::move(value)};
}
// The digits are taken unchecked; a later test uses that to write a number cell that holds no
// number.
SheetCell number(std::string value) {
    return {SheetCell::Kind::Number, std::move(value)};
}

TEST(XlsxTest, EveryTextComesBackExactly) {
    std::string allBytes;  // every character below 0x100, and the escape's own look-alikes
    // NUL is left to the next text, and a single byte from 0x80 on would not be valid UTF-8.
    for (int c = 1; c < 0x80; ++c) {
        allBytes.push_back(static_cast<char>(c));
    }
    // Text that looks like an escape, such as _x0041_, must not come back as "A", and "=2+2",
    // "1/2" and "0012" must not turn into a formula, a date or a number. The last text has 32767
    // characters, each written as a seven-character escape like _x0001_, so the length limit has
    // to apply to the text after unescaping.
    const std::vector<std::string> texts{
        allBytes, std::string("nul\0inside", 10), "\r\n\r", " leading and trailing ",
        "_x0041_ _x005F_ _x00 _X0041_ _x0041", "\xC2\x81\xC2\x9F \xEF\xBF\xBE\xEF\xBF\xBF",
        "=2+2 to ile?", "1/2", "0012",
        // As long as a cell may be, and seven times that
        // when escaped.
        std::string(32767, '\x01')};
    std::vector<SheetRow> rows{{1, {text("header"), text("n")}}};
    for (const std::string& value : texts) {
        // Row number 0 leaves the place to the writer, which puts the row after the one before it;
        // the loop below therefore expects r + 1.
        rows.push_back({0, {text(value), number("4294967295")}});
    }
    const SheetDocument read = readXlsx(writeXlsx(rows, "dane500.dat"));
    ASSERT_FALSE(read.error) << read.error->message;
    ASSERT_EQ(read.rows.size(), rows.size());
    // Starts after the header, so row r holds texts[r - 1].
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
    // A number cell has neither type nor style, which leaves it in the General format.
    EXPECT_THAT(sheet, HasSubstr("<c r=\"A2\"><v>1</v></c>"));
    // The text stands in the cell itself, not in a table of shared strings. xml:space keeps spaces
    // at its ends from being dropped by a reader.
    EXPECT_THAT(sheet, HasSubstr("<c r=\"B2\" s=\"1\" t=\"inlineStr\"><is><t "
                                 "xml:space=\"preserve\">Ile?</t></is></c>"));
    // A number column takes no text style; a text column does, so an edit stays text.
    EXPECT_THAT(sheet, HasSubstr("<col min=\"1\" max=\"1\" width=\"8\" customWidth=\"1\"/>"));
    // "question" has 8 characters and its column is 10 wide; "status" has 6 and gets 8. The text
    // header over the first column does not make that a text column.
    EXPECT_THAT(sheet, HasSubstr("<col min=\"2\" max=\"2\" width=\"10\" customWidth=\"1\" "
                                 "style=\"1\"/>"));
    const std::string styles = *reader.read(*reader.find("xl/styles.xml"));
    // 49 is the id of the built-in text format.
    EXPECT_THAT(styles, HasSubstr("numFmtId=\"49\""));

    // A name that a spreadsheet would refuse is made one it takes.
    // The reader reads from the bytes it is given: they must outlive it.
    const std::string namedZip =
        writeXlsx({}, "level [500]: a/b*c?d\\e and more than 31 characters");
    ZipReader named(namedZip);
    EXPECT_THAT(*named.read(*named.find("xl/workbook.xml")),
                HasSubstr("<sheet name=\"level _500__ a_b_c_d_e and more\" "));
}

// A workbook as another program saves it: parts given, the rest as Excel writes them. Its
// sheets are "B" (a logical value in A1) and then "A", whose data is given.
std::string workbook(const std::string& sheetData, const std::string& sharedStrings = "",
                     const std::string& sheetTarget = "worksheets/sheet1.xml",
                     const std::string& styles = "", const std::string& workbookProperties = "") {
    // Sheet "A" can be reached only through its r:id: it is second in order, its sheetId is 1, and
    // rId3 leads by way of the relationships to sheetTarget. "B" holds a logical value, which the
    // reader refuses, so a test that got the wrong sheet would fail with an error instead of
    // passing by chance. The workbook part uses prefixed element names and the other parts plain
    // ones, so both spellings are read.
    std::vector<ZipPart> parts{
        {"[Content_Types].xml", "<Types/>"},
        {"_rels/.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"http://x/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<x:workbook xmlns:x=\"m\" xmlns:r=\"r\">" + workbookProperties +
             "<x:sheets><x:sheet name=\"B\" sheetId=\"2\" r:id=\"rId1\"/><x:sheet name=\"A\" "
             "sheetId=\"1\" r:id=\"rId3\"/></x:sheets></x:workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"http://x/worksheet\" "
         "Target=\"worksheets/other.xml\"/><Relationship Id=\"rId3\" Type=\"http://x/worksheet\" "
         "Target=\"" +
             sheetTarget +
             "\"/><Relationship Id=\"rId2\" Type=\"http://x/sharedStrings\" "
             "Target=\"sharedStrings.xml\"/><Relationship Id=\"rId4\" Type=\"http://x/styles\" "
             "Target=\"styles.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst>" + sharedStrings + "</sst>"},
        {"xl/styles.xml", "<styleSheet>" + styles + "</styleSheet>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetViews/><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/worksheets/other.xml",
         "<worksheet><sheetData><row><c t=\"b\"><v>1</v></c></row>"
         "</sheetData></worksheet>"}};
    return writeZip(parts);
}

// Gives the index of the first sheet with the wanted name. Without a match there is no index but a
// reason, which the reader passes on as its error message.
SheetChoice sheetNamed(std::span<const std::string> names, std::string_view wanted) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == wanted) {
            return {i};
        }
    }
    return {std::nullopt, "none named " + std::string(wanted)};
}

SheetDocument readSheetA(const std::string& bytes, const SheetLimits& limits = {}) {
    return readXlsx(bytes, limits,
                    [](std::span<const std::string> names) { return sheetNamed(names, "A"); });
}

using Rows = std::vector<std::vector<std::string>>;  // "N:" marks a number cell

// Puts the row number first, then the cells, so that skipped rows are visible in a comparison. It
// takes text and not shown, so the effect of a cell style does not appear here.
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

TEST(XlsxTest, ANumberCellComesBackAsTheDigitsGeneralShows) {
    // As Excel writes them: 17 digits where 15 were typed, an exponent, an escape.
    const std::vector<SheetRow> rows{
        {1,
         {number("12"), number("0.5"), number("-3"), number("3.2999999999999998"),
          number("4.294967295E9"), number("1E-3")}}};
    const SheetDocument read = readXlsx(writeXlsx(rows, "numbers"));
    ASSERT_FALSE(read.error) << read.error->message;
    EXPECT_EQ(cellsOf(read),
              (Rows{{"1", "N:12", "N:0.5", "N:-3", "N:3.3", "N:4294967295", "N:0.001"}}));
    // These cells were written without a style, so their look is Plain, and none of the values has
    // more digits than General can show.
    for (const SheetCell& cell : read.rows[0].cells) {
        EXPECT_TRUE(cell.digitsKnown) << cell.text;
        EXPECT_EQ(cell.format.look, NumberLook::Plain) << cell.text;
    }
    // What is no number at all cannot be what a spreadsheet shows.
    const SheetDocument junk =
        readXlsx(writeXlsx({{1, {number("1"), number("\x01<not>_x0041_")}}}, "numbers"));
    // The writer does not refuse the value, but it does escape it: the bare "<not>" would
    // otherwise break the XML, and the error would not name cell B1.
    ASSERT_TRUE(junk.error);
    EXPECT_EQ(junk.error->cell, "B1");
    EXPECT_THAT(junk.error->message, HasSubstr("which is no number"));
}

// The cell styles of a workbook: by index, each with its number format.
constexpr const char* kStyles =
    "<numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00\\ [$z&#x142;-415]\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"[$-415]General\"/>"
    "<numFmt numFmtId=\"2\" formatCode=\"0.000%\"/></numFmts>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs count=\"9\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
    "<xf numFmtId=\"10\"/><xf numFmtId=\"165\"/><xf numFmtId=\"49\"/><xf numFmtId=\"166\"/>"
    "<xf numFmtId=\"2\"/><xf numFmtId=\"22\"/></cellXfs>";

// style is a position in cellXfs, counted from 0, and not a format id. Style 3 is the fourth xf
// there, whose numFmtId 10 is a built-in percentage.
struct StyledNumberCase {
    std::string style;  // the cell's s attribute; "" for none
    std::string value;
    NumberLook look;
    std::string shown;
};

TEST(XlsxTest, ANumberHasTheLookOfItsCellStyle) {
    // Style 2 leads to id 164 and from there to the file's own code yyyy\-mm\-dd, a date. Style 7
    // leads to id 2, built in as "0.00", but the file defines it as a percentage and its
    // definition wins. The xf under cellStyleXfs must not be counted: it would become style 0 and
    // turn the second case into a date. Styles 0 to 8 exist, so 9 is the first one lacking.
    const std::vector<StyledNumberCase> cases{
        {"", "46024", NumberLook::Plain, "46024"},
        {"0", "46024", NumberLook::Plain, "46024"},
        {"1", "46024", NumberLook::Date, "2026-01-02"},
        {"2", "45657", NumberLook::Date, "2024-12-31"},
        {"3", "0.125", NumberLook::Percentage, "12.5%"},
        {"4", "5", NumberLook::Currency, "5"},
        {"5", "12", NumberLook::Plain, "12"},         // text style, typed before the style was set
        {"6", "0.5", NumberLook::Plain, "0.5"},       // General of a locale
        {"7", "0.5", NumberLook::Percentage, "50%"},  // a custom code over a built-in id
        {"8", "46024.75", NumberLook::DateAndTime, "2026-01-02 18:00"},
        {"9", "7", NumberLook::Plain, "7"},  // a style the file lacks: the default
    };
    std::string sheet = "<row r=\"1\">";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The cells have no r attribute and take their places in order, so cell i belongs to case
        // i.
        sheet += "<c" + (cases[i].style.empty() ? "" : " s=\"" + cases[i].style + "\"") + "><v>" +
                 cases[i].value + "</v></c>";
    }
    sheet += "</row>";
    const SheetDocument read = readSheetA(workbook(sheet, "", "worksheets/sheet1.xml", kStyles));
    ASSERT_FALSE(read.error) << read.error->message;
    ASSERT_EQ(read.rows.size(), 1u);
    ASSERT_EQ(read.rows[0].cells.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const SheetCell& cell = read.rows[0].cells[i];
        // text keeps the digits whatever the style is; the format acts on shown alone.
        EXPECT_EQ(cell.text, cases[i].value) << i;
        EXPECT_EQ(cell.format.look, cases[i].look) << i;
        EXPECT_EQ(cell.shown, cases[i].shown) << i;
    }
    // A workbook that counts its dates from 1904.
    const SheetDocument from1904 =
        readSheetA(workbook("<row><c s=\"1\"><v>0</v></c><c s=\"1\"><v>44562</v></c></row>", "",
                            "worksheets/sheet1.xml", kStyles, "<x:workbookPr date1904=\"1\"/>"));
    ASSERT_FALSE(from1904.error) << from1904.error->message;
    EXPECT_EQ(from1904.rows[0].cells[0].shown, "1904-01-01");
    // The same day is 46024 in the count from 1900: the two counts lie 1462 days apart, and 44562
    // + 1462 = 46024.
    EXPECT_EQ(from1904.rows[0].cells[1].shown, "2026-01-02");
}

TEST(XlsxTest, TheSheetIsChosenByNameNeverByPlace) {
    const std::string book = workbook("<row><c><v>1</v></c></row>");
    const SheetDocument chosen = readSheetA(book);
    ASSERT_FALSE(chosen.error) << chosen.error->message;
    EXPECT_EQ(chosen.sheetNames, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(chosen.sheetName, "A");
    EXPECT_EQ(cellsOf(chosen), (Rows{{"1", "N:1"}}));

    // Without a choice, one of several is not guessed at.
    const SheetDocument guessed = readXlsx(book);
    // Two sheets without a chooser are an error and not a silent choice of the first. The message
    // lists the names in workbook order, so the user can answer it.
    ASSERT_TRUE(guessed.error);
    EXPECT_EQ(guessed.error->message,
              "the workbook holds 2 sheets: \"B\", \"A\"; which one is to be read?");
    EXPECT_TRUE(guessed.rows.empty());

    const SheetDocument refused = readXlsx(
        book, {}, [](std::span<const std::string> names) { return sheetNamed(names, "C"); });
    ASSERT_TRUE(refused.error);
    // The chooser's reason becomes the error message word for word.
    EXPECT_EQ(refused.error->message, "none named C");

    // The only sheet needs no name.
    const SheetDocument only = readXlsx(writeXlsx({{1, {text("x")}}}, "dane500.dat"));
    ASSERT_FALSE(only.error) << only.error->message;
    EXPECT_EQ(only.sheetName, "dane500.dat");
    EXPECT_EQ(cellsOf(only), (Rows{{"1", "x"}}));
}

TEST(XlsxTest, PartsWithAByteOrderMarkOrInUtf16AreRead) {
    const std::vector<SheetRow> rows{
        {1, {text("Ile n\xC3\xB3g ma paj\xC4\x85k? \xF0\x9F\x95\xB7"), number("8")}}};
    const std::string zip = writeXlsx(rows, "dane500.dat");
    ZipReader reader(zip);
    // Takes a written workbook apart and zips it again with each part passed through encode. The
    // parameter is auto because each caller brings a lambda of its own type. The names must be
    // parts that writeXlsx really writes, since the result of find is dereferenced unchecked.
    const auto withEveryPart = [&](auto encode) {
        std::vector<ZipPart> parts;
        for (const char* name :
             {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
              "xl/styles.xml", "xl/worksheets/sheet1.xml"}) {
            parts.push_back({name, encode(*reader.read(*reader.find(name)))});
        }
        return writeZip(parts);
    };
    // A small converter for the test, so that the reader is not checked with its own code. It
    // expects valid UTF-8, which the written parts are.
    const auto utf16 = [](const std::string& utf8, bool big) {
        std::u16string units;
        for (std::size_t i = 0; i < utf8.size();) {
            const auto byte = static_cast<unsigned char>(utf8[i]);
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
            // three, 0x07 for four. For C3 B3 that is 3, then 3 * 64 + 0x33 = 0xF3, the letter ó.
            char32_t code = length == 1 ? byte : byte & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) {
                code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            }
            i += length;
            // Characters beyond 16 bits need two units. U+1F577 less 0x10000 is 0xF577; its upper
            // ten bits 0x3D give D83D and its lower ten 0x177 give DD77.
            if (code >= 0x10000) {
                units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            } else {
                units.push_back(static_cast<char16_t>(code));
            }
        }
        // The mark lets the reader tell the two byte orders apart, so it must match the order used
        // below.
        std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : units) {
            const auto high = static_cast<char>(unit >> 8);
            const auto low = static_cast<char>(unit & 0xFF);
            // Built from a list of two characters because one of them is often NUL: for ASCII the
            // high byte is 0, and a C string would end there.
            bytes += big ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    const std::vector<std::pair<std::string, std::string>> encodings{
        {"UTF-8 with a mark",
         withEveryPart([](const std::string& xml) { return "\xEF\xBB\xBF" + xml; })},
        {"UTF-16LE", withEveryPart([&](const std::string& xml) { return utf16(xml, false); })},
        {"UTF-16BE", withEveryPart([&](const std::string& xml) { return utf16(xml, true); })},
    };
    for (const auto& [label, bytes] : encodings) {
        const SheetDocument read = readXlsx(bytes);
        ASSERT_FALSE(read.error) << label << ": " << read.error->message;
        EXPECT_EQ(read.sheetName, "dane500.dat") << label;
        // The rows that were written are wrapped in a document so that both sides pass through
        // cellsOf and compare in the same form.
        EXPECT_EQ(cellsOf(read), cellsOf(SheetDocument{{}, {}, rows, false, std::nullopt}))
            << label;
    }
    // A part cut in the middle of a UTF-16 unit is refused by its name.
    const SheetDocument cut = readXlsx(withEveryPart([&](const std::string& xml) {
        // Only the worksheet part is changed. utf16 gives an even number of bytes, so the added
        // "<" makes it odd; the other parts stay readable, and the error has to name this one.
        return xml.starts_with("<?xml") && xml.find("<worksheet") != std::string::npos
                   ? utf16(xml, false) + "<"
                   : xml;
    }));
    ASSERT_TRUE(cut.error);
    EXPECT_THAT(cut.error->message, HasSubstr("xl/worksheets/sheet1.xml"));
    EXPECT_THAT(cut.error->message, HasSubstr("odd number of bytes"));
}

TEST(XlsxTest, ReadsTheChosenSheetAsSpreadsheetsSaveIt) {
    // Row 1 has no B1, so the gap must be filled to keep C1 in the third place. Cells and rows
    // without r follow the one before them, which makes the row after 4 number 5. Rows 2, 7, 8 and
    // 9 hold no text and are left out. XFD9 lies far beyond the last column the reader takes, but
    // as it is empty it is passed over and not refused.
    const std::string sheet =
        "<row r=\"1\" spans=\"1:3\"><c r=\"A1\" s=\"3\" t=\"s\"><v>0</v></c>"
        "<c r=\"C1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" s=\"1\"/><c r=\"B2\" s=\"1\"/></row>"  // styled, but empty
        "<row r=\"4\"><c><v>4.294967295E9</v></c><c t=\"n\"><v>12</v></c>"
        "<c t=\"inlineStr\"><is><t>in</t><t>line</t></is></c><c t=\"str\"><v>s</v></c></row>"
        "<row><c r=\"B5\"><v>0.5</v></c><c r=\"D5\" t=\"s\"><v>2</v></c></row>"
        "<row r=\"7\"/><row r=\"8\"><c r=\"A8\" t=\"s\"><v>3</v></c><c r=\"B8\"/></row>"
        "<row r=\"9\"><c r=\"XFD9\" s=\"2\"/></row>";  // formatted far out, but empty
    // The pieces of rich text are joined and the phonetic reading is ignored. _x000D_ is the
    // escape of a carriage return. The fourth string is empty, so cell A8, which refers to it,
    // does not make row 8 count.
    const std::string strings =
        "<si><t>first</t></si>"
        "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">rich </t></r><r><t>text</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si>"
        "<si><t>a_x000D_b</t></si><si><t/></si>";
    // A target with a leading slash starts at the root of the package, not at the folder of the
    // workbook part.
    const SheetDocument read = readSheetA(workbook(sheet, strings, "/xl/worksheets/sheet1.xml"));
    ASSERT_FALSE(read.error) << read.error->message;
    EXPECT_EQ(cellsOf(read), (Rows{{"1", "first", "", "rich text"},
                                   {"4", "N:4294967295", "N:12", "inline", "s"},
                                   {"5", "", "N:0.5", "", "a\rb"}}));
}

TEST(XlsxTest, RefusesWhatItCannotTakeByCell) {
    // For a row or cell out of order the error names the place that the reader had reached, not
    // the one written: after B2 the next cell is C2, though the file says A2. BM is column 65, one
    // beyond BL. In the last case the escape stands for one character, so the text is 32768 long
    // and just over the limit. XML that does not match up has no cell to name.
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
        const SheetDocument read = readSheetA(workbook(sheet));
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
    // Unlike the cases above, a third row is no error: two rows are kept and moreRows says that
    // the sheet goes on.
    limits.rows = 2;
    const SheetDocument cut =
        readSheetA(workbook("<row><c><v>1</v></c></row><row><c><v>2</v></c></row>"
                            "<row><c><v>3</v></c></row>"),
                   limits);
    EXPECT_FALSE(cut.error);
    EXPECT_EQ(cut.rows.size(), 2u);
    EXPECT_TRUE(cut.moreRows);
}

}  // namespace
}  // namespace text_formats::test
