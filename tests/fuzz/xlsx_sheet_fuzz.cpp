// Any bytes as the XML of a workbook's sheet and shared strings (split at the first two NUL
// bytes), packed into a zip as a spreadsheet would: the sheet reader never fails other than
// by an error that names its place, keeps to its limits, and what it reads is written out
// and read back as the same cells.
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
    const std::size_t split = bytes.find(std::string_view("\0\0", 2));
    const std::string sheet(bytes.substr(0, split));
    const std::string strings(split == std::string_view::npos ? "" : bytes.substr(split + 2));
    const std::string relations =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"x/sharedStrings\" "
        "Target=\"/xl/sharedStrings.xml\"/></Relationships>";
    const std::vector<text_formats::ZipPart> parts{
        {"xl/workbook.xml", "<workbook><sheets><sheet r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", relations},
        {"xl/sharedStrings.xml", strings},
        {"xl/worksheets/sheet1.xml", sheet}};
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
