// Reading a workbook: the package's relationships lead to the workbook, which lists its sheets
// by name; the chosen sheet is read with the shared strings and the cell styles' number
// formats (xlsx_sheet_reader.h).
#include <algorithm>

#include "text_formats/text_encoding.h"
#include "text_formats/xlsx_sheet.h"
#include "text_formats/xlsx_sheet_reader.h"
#include "text_formats/xlsx_text_escape.h"
#include "text_formats/xml_reader.h"
#include "text_formats/zip_archive.h"

namespace text_formats {
namespace {

using Kind = XmlEvent::Kind;

// A relationship's target as a part name, from the folder of the part that names it.
std::string partName(std::string_view folder, std::string_view target) {
    // Part names in the zip carry no leading slash, so an absolute target just loses its own,
    // while a relative one is appended to the folder, which must be empty or end in '/'. Folder
    // "xl/" and target "../docProps/a.xml" give "xl/../docProps/a.xml", which the loop below
    // reduces to "docProps/a.xml".
    std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                               : std::string(folder) + std::string(target);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // A path that ends in '/' reaches start == path.size() once more and yields an empty piece,
    // which is dropped. When no slash is left, the min turns npos into the path's end, so the last
    // piece is taken and start then passes the end.
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string piece = path.substr(start, slash - start);
        if (piece == "..") {
            // A ".." at the root has nothing to remove and is ignored.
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

// A sheet as the workbook lists it. relationId is the key by which readSheet finds the sheet's
// part in bookRels_; the name plays no part in locating it.
struct SheetEntry {
    std::string name;
    std::string relationId;
};

// Opens the package once and then reads one sheet or all of them. openWorkbook must have returned
// true before readSheet runs, because it fills bookRels_, sheets_, strings_ and styleFormats_,
// which readSheet relies on. Errors are not thrown: they land in document_.error, and failed_
// tells the steps in between to stop.
class WorkbookReader {
  public:
    WorkbookReader(std::string_view bytes, const SheetLimits& limits, SheetDocument& document)
        : zip_(bytes, ZipLimits{1000, limits.partSize}), limits_(limits), document_(document) {}

    void read(const SheetChooser& choose) {
        if (!openWorkbook()) {
            return;
        }
        const SheetChoice choice = choose(document_.sheetNames);
        // The chooser's index is checked against the list, so an out-of-range answer becomes an
        // error just as a missing one does; its refusal text, if it gave one, is the message.
        if (!choice.index || *choice.index >= sheets_.size()) {
            return fail("", choice.refusal.empty() ? "no sheet was chosen" : choice.refusal);
        }
        readSheet(*choice.index);
    }

    // Each sheet in turn into a document of its own; the workbook's parts are read once.
    std::vector<SheetDocument> readAll() {
        // If the workbook cannot be opened, the result is one document that carries the error, not
        // an empty list.
        if (!openWorkbook()) {
            return {document_};
        }
        std::vector<SheetDocument> documents;
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            // The last turn moved the document away, so it is made anew and its sheet names are
            // filled in again. Clearing failed_ along with it keeps an error in one sheet within
            // that sheet's document, and the sheets after it are still read.
            document_ = SheetDocument{};
            failed_ = false;
            for (const SheetEntry& sheet : sheets_) {
                document_.sheetNames.push_back(sheet.name);
            }
            readSheet(i);
            documents.push_back(std::move(document_));
        }
        return documents;
    }

  private:
    // The workbook, its sheets' names, the shared strings and the styles; false (with the
    // document's error) when they cannot be read.
    bool openWorkbook() {
        // The zip's directory was read in the constructor, so a failure there is already known and
        // is reported before a part is looked up.
        if (!zip_.failure().empty()) {
            fail("", zip_.failure() + "; an .xlsx file is a zip of XML parts");
            return false;
        }
        // The usual place of the workbook, kept when the package has no relationships part or that
        // part names no office document.
        std::string workbook = "xl/workbook.xml";
        if (const auto rels = part("_rels/.rels", false)) {
            if (auto target = relationTarget(*rels, "", "/officeDocument")) {
                workbook = partName("", *target);
            } else if (failed_) {
                // No target and no failure means the relationship is just absent and the default
                // stands; failed_ set means the part was there but unreadable, which must stop the
                // opening.
                return false;
            }
        } else if (failed_) {
            return false;
        }
        // For "xl/workbook.xml" the folder is "xl/" and the relationships part is
        // "xl/_rels/workbook.xml.rels". With no slash, rfind gives npos, npos + 1 wraps to 0, and
        // the folder is empty.
        folder_ = workbook.substr(0, workbook.rfind('/') + 1);
        const std::string relsName = folder_ + "_rels/" + workbook.substr(folder_.size()) + ".rels";
        const auto book = part(workbook, true);
        // bookRels_ can hold a value only if book does, so the test below may dereference book
        // once bookRels_ has passed.
        bookRels_ = book ? part(relsName, true) : std::nullopt;
        if (!bookRels_ || !readWorkbook(*book)) {
            return false;
        }
        // The names go into the document before the strings and styles are read, so they are there
        // even if one of those parts then fails.
        for (const SheetEntry& sheet : sheets_) {
            document_.sheetNames.push_back(sheet.name);
        }
        // A workbook may have no shared strings, and strings_ then stays empty. Once a
        // relationship names the part, though, it has to exist and be readable.
        if (const auto strings = relationTarget(*bookRels_, "", "/sharedStrings")) {
            const auto text = part(partName(folder_, *strings), true);
            if (!text || !readSharedStrings(*text)) {
                return false;
            }
        } else if (failed_) {
            return false;
        }
        // Styles follow the same rule: the relationship may be absent, but a part it names may
        // not.
        if (const auto styles = relationTarget(*bookRels_, "", "/styles")) {
            const auto text = part(partName(folder_, *styles), true);
            if (!text || !readStyles(*text)) {
                return false;
            }
        } else if (failed_) {
            return false;
        }
        return true;
    }

    // The index must be below sheets_.size(); both callers see to that.
    void readSheet(std::size_t index) {
        const SheetEntry& chosen = sheets_[index];
        document_.sheetName = chosen.name;
        const auto sheetTarget = relationTarget(*bookRels_, chosen.relationId, "");
        if (!sheetTarget) {
            // If the lookup itself failed, its error is already recorded and fail ignores this
            // empty message.
            return fail("", failed_ ? "" : "the workbook names a sheet that it does not hold");
        }
        if (const auto sheet = part(partName(folder_, *sheetTarget), true)) {
            const SheetContext context{limits_, strings_, styleFormats_, dates1904_};
            SheetReader reader(context, document_);
            // The result of the walk is not needed here: the SheetReader writes into document_,
            // and a parse error reaches it through fail.
            walk(*sheet, "the sheet", [&](const XmlEvent& event, std::size_t depth) {
                return reader.take(event, depth);
            });
        }
    }

    void fail(std::string cell, std::string message) {
        // The first error is kept, as later ones tend to follow from it. document_.error is tested
        // too because a SheetReader is handed the document and can stop the walk without calling
        // fail. The cell is empty for errors that concern no single cell.
        if (!failed_ && !document_.error) {
            document_.error = SheetError{std::move(cell), std::move(message)};
        }
        failed_ = true;
    }

    // The part as UTF-8 text: a byte-order mark is dropped and UTF-16 converted, as XML
    // allows.
    std::optional<std::string> part(const std::string& name, bool needed) {
        // Of the ways to return nullopt, only an absent part that was not needed leaves failed_
        // untouched; callers use that to tell "not there" from "unreadable".
        const ZipEntry* entry = zip_.find(name);
        if (entry == nullptr) {
            if (needed) {
                fail("", "the part " + name + " is missing");
            }
            return std::nullopt;
        }
        const std::optional<std::string> content = zip_.read(*entry);
        if (!content) {
            fail("", zip_.failure());
            return std::nullopt;
        }
        DecodedText text = decodeText(*content, AssumedEncoding::Utf8);
        if (!text.failure.empty()) {
            fail("",
                 "the part " + name + ", line " + std::to_string(text.line) + ": " + text.failure);
            return std::nullopt;
        }
        // A member of a local is not moved by a plain return, so the move is spelled out to spare
        // a copy of the whole part.
        return std::move(text.utf8);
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
            // The depth is taken after the event: a Start already counts its own element, an End
            // no longer does.
            if (!handle(event, reader.depth())) {
                // A handler may stop because it has found what it wanted, which is a success, or
                // because of an error, so the recorded state decides between the two.
                return !failed_ && !document_.error;
            }
        }
    }

    // The target of the relationship of that id, or of the first of a type ending so.
    std::optional<std::string> relationTarget(const std::string& xml, std::string_view id,
                                              std::string_view typeEnd) {
        std::optional<std::string> target;
        walk(xml, "relationships", [&](const XmlEvent& event, std::size_t) {
            // Comparing the end of the type is enough to tell the kinds apart, whatever prefix the
            // type URI has: "/styles" matches ".../relationships/styles". The first match ends the
            // walk, so the rest of the part is not parsed.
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

    // The sheets in their order, and whether dates count from 1904.
    bool readWorkbook(const std::string& xml) {
        walk(xml, "the workbook", [&](const XmlEvent& event, std::size_t) {
            // The order of sheets_ is the order of the document's sheetNames, so an index chosen
            // from the names fits both. The attribute is written "r:id"; the XML reader drops the
            // prefix. "sheetId" is another attribute and is not used.
            if (event.kind == Kind::Start && event.name == "sheet") {
                sheets_.push_back(
                    {unescapedText(event.attribute("name")), std::string(event.attribute("id"))});
            } else if (event.kind == Kind::Start && event.name == "workbookPr") {
                // An XML boolean may be written either way; without the attribute the value is ""
                // and dates count from 1900.
                const std::string_view from1904 = event.attribute("date1904");
                dates1904_ = from1904 == "1" || from1904 == "true";
            }
            return true;
        });
        if (sheets_.empty() && !failed_) {
            fail("", "the workbook holds no sheet");
        }
        return !failed_;
    }

    bool readSharedStrings(const std::string& xml) {
        // Set only between the start and the end of an "si". Each "si" adds a string, even an
        // empty one, because cells refer to shared strings by their position.
        std::optional<RichTextReader> item;
        return walk(xml, "the shared strings", [&](const XmlEvent& event, std::size_t depth) {
            if (event.kind == Kind::Start && event.name == "si") {
                item.emplace();
            } else if (event.kind == Kind::End && event.name == "si" && item) {
                // The limit is the text's, not that of its escaped form (_x0001_ is one byte).
                std::string text = unescapedText(item->text());
                if (text.size() > limits_.textBytes) {
                    fail("", "a shared string of " + std::to_string(text.size()) +
                                 " bytes; a cell holds at most " +
                                 std::to_string(limits_.textBytes));
                    return false;
                }
                // Tested before the string is added, so exactly sharedStrings entries are accepted
                // and the next one fails.
                if (strings_.size() >= limits_.sharedStrings) {
                    fail("",
                         "more than " + std::to_string(limits_.sharedStrings) + " shared strings");
                    return false;
                }
                strings_.push_back(std::move(text));
                item.reset();
            } else if (item) {
                // The reader of the item sees the events inside the "si" but not its start or end,
                // which the branches above take.
                item->take(event, depth);
            }
            return true;
        });
    }

    bool readStyles(const std::string& xml) {
        CellStyleReader styles;
        const bool read = walk(xml, "the styles", [&](const XmlEvent& event, std::size_t) {
            styles.take(event);
            return true;
        });
        styleFormats_ = styles.formats();
        return read;
    }

    ZipReader zip_;
    std::string folder_;  // of the workbook part
    // Kept after opening, since each sheet's part is looked up in it.
    std::optional<std::string> bookRels_;
    // This and document_ refer to the caller's objects, which must outlive the reader.
    const SheetLimits& limits_;
    SheetDocument& document_;
    std::vector<SheetEntry> sheets_;
    std::vector<std::string> strings_;
    std::vector<NumberFormat> styleFormats_;
    bool dates1904_ = false;
    // Once set it stays set until readAll starts the next sheet.
    bool failed_ = false;
};

}  // namespace

// Names at most ten sheets to keep a message short: twelve names give the first ten in quotes and
// then " and 2 more".
std::string listedSheetNames(std::span<const std::string> names) {
    constexpr std::size_t kListed = 10;
    std::string list;
    for (std::size_t i = 0; i < std::min(names.size(), kListed); ++i) {
        list += (i == 0 ? "\"" : ", \"") + names[i] + "\"";
    }
    if (names.size() > kListed) {
        list += " and " + std::to_string(names.size() - kListed) + " more";
    }
    return list;
}

// A chooser for callers that expect a single sheet: it picks index 0 when there is one name, and
// otherwise refuses with a message that lists the names.
SheetChoice onlySheet(std::span<const std::string> names) {
    if (names.size() == 1) {
        return {0};
    }
    return {std::nullopt, "the workbook holds " + std::to_string(names.size()) +
                              " sheets: " + listedSheetNames(names) + "; which one is to be read?"};
}

// Failures come back in the document's error, with whatever was read up to then.
SheetDocument readXlsx(std::string_view bytes, const SheetLimits& limits,
                       const SheetChooser& choose) {
    SheetDocument document;
    WorkbookReader(bytes, limits, document).read(choose);
    return document;
}

// The local document is only a workspace: readAll moves it out after each sheet and refills it.
std::vector<SheetDocument> readXlsxSheets(std::string_view bytes, const SheetLimits& limits) {
    SheetDocument document;
    return WorkbookReader(bytes, limits, document).readAll();
}

}  // namespace text_formats
