// Any bytes as the XML of a workbook's sheet, shared strings and styles (split at pairs of NUL
// bytes; without a third piece the workbook has no styles), packed into a zip as a
// spreadsheet would: the sheet reader never fails other than by an error that names its
// place, keeps to its limits, and what it reads is written out and read back as the same
// cells.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_reach.h"
#include "text_formats/xlsx_sheet.h"
#include "text_formats/zip_archive.h"

namespace {

bool sameCells(const std::vector<text_formats::SheetRow>& a,
               const std::vector<text_formats::SheetRow>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r].cells.size() != b[r].cells.size()) {
            return false;
        }
        for (std::size_t c = 0; c < a[r].cells.size(); ++c) {
            if (a[r].cells[c].kind != b[r].cells[c].kind ||
                a[r].cells[c].text != b[r].cells[c].text) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Reach rowsRead("sheets-with-rows");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSplit("\0\0", 2);
    const std::size_t split = bytes.find(kSplit);
    const std::string sheet(bytes.substr(0, split));
    const std::string_view rest =
        split == std::string_view::npos ? std::string_view() : bytes.substr(split + 2);
    const std::size_t secondSplit = rest.find(kSplit);
    const std::string strings(rest.substr(0, secondSplit));
    const bool hasStyles = secondSplit != std::string_view::npos;
    std::string relations =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"x/sharedStrings\" "
        "Target=\"/xl/sharedStrings.xml\"/>";
    relations += hasStyles ? "<Relationship Id=\"rId3\" Type=\"x/styles\" "
                             "Target=\"styles.xml\"/></Relationships>"
                           : "</Relationships>";
    std::vector<text_formats::ZipPart> parts{
        {"xl/workbook.xml", "<workbook><sheets><sheet r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", relations},
        {"xl/sharedStrings.xml", strings},
        {"xl/worksheets/sheet1.xml", sheet}};
    if (hasStyles) {
        parts.push_back({"xl/styles.xml", std::string(rest.substr(secondSplit + 2))});
    }
    text_formats::SheetLimits limits;
    limits.rows = 50;
    limits.columns = 12;
    limits.textBytes = 200;
    const text_formats::SheetDocument document =
        text_formats::readXlsx(text_formats::writeZip(parts), limits);
    if (document.error) {
        FUZZ_CHECK(!document.error->message.empty());
        return 0;
    }
    FUZZ_CHECK(document.rows.size() <= limits.rows);
    for (std::size_t r = 0; r < document.rows.size(); ++r) {
        FUZZ_CHECK(r == 0 || document.rows[r].number > document.rows[r - 1].number);
        FUZZ_CHECK(document.rows[r].cells.size() <= limits.columns);
        FUZZ_CHECK(!document.rows[r].cells.empty());
        for (const text_formats::SheetCell& cell : document.rows[r].cells) {
            // A number whose digits are known is plain decimals, never an exponent.
            FUZZ_CHECK(cell.kind != text_formats::SheetCell::Kind::Number || !cell.digitsKnown ||
                       cell.text.find_first_not_of("-0123456789.") == std::string::npos);
        }
    }
    if (!document.rows.empty()) {
        rowsRead.count();
    }
    const text_formats::SheetDocument again =
        text_formats::readXlsx(text_formats::writeXlsx(document.rows, "sheet"), limits);
    FUZZ_CHECK(!again.error);
    FUZZ_CHECK(sameCells(again.rows, document.rows));
    return 0;
}
