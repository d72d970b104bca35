// The .xlsx form of a level's records: one sheet with the columns of the CSV form.
#include <algorithm>
#include <vector>

#include "qbank/formats/imported_rows.h"
#include "qbank/formats/question_bank_file.h"
#include "qbank/formats/question_file.h"
#include "text_formats/ascii_text.h"
#include "text_formats/xlsx_sheet.h"

namespace qbank {

using namespace text_formats;  // the formats these rows are written in
namespace {

// Decides both ways: which fields are written as number cells, and in which columns a number cell
// is read without the check of numberInTextColumn.
bool isNumberField(std::size_t field) {
    const auto which = static_cast<RowField>(field);
    return which == RowField::Status || which == RowField::Number || which == RowField::Extra ||
           which == RowField::Available;
}

// Spreadsheets take sheet names without regard to case: "Dane500.dat" is "dane500.dat".
bool sameSheetName(std::string_view a, std::string_view b) {
    return text_formats::equalIgnoringAsciiCase(a, b);
}

// "dane500.dat" for a sheet named so in any case; nothing for a name that is no level file's.
std::optional<std::string> levelFileOfSheet(std::string_view name) {
    std::string lowered;
    for (const char c : name) {
        lowered.push_back(text_formats::lowerAscii(c));
    }
    // The two fixed parts take 8 characters, so more than 8 means at least one digit between them:
    // "Dane500.dat" gives "dane500.dat" and "dane.dat" gives nothing. The size is tested first
    // because the iterators below step 4 in from each end.
    const bool digits = lowered.size() > 8 && lowered.starts_with("dane") &&
                        lowered.ends_with(".dat") &&
                        std::all_of(lowered.begin() + 4, lowered.end() - 4,
                                    [](char c) { return c >= '0' && c <= '9'; });
    return digits ? std::optional<std::string>(lowered) : std::nullopt;
}

// Picks the sheet by name, or the only sheet there is, and otherwise returns a message that lists
// what the workbook holds. The position of a sheet among several has no influence.
SheetChoice chooseSheet(std::span<const std::string> names, const WantedSheet& wanted) {
    // A sheet asked for by name replaces the level's file name altogether; the latter is not tried
    // as a second choice.
    const std::string& name = wanted.sheet.empty() ? wanted.levelFileName : wanted.sheet;
    std::vector<std::size_t> matches;
    // An empty name matches nothing, so a workbook with one sheet can still be taken below.
    for (std::size_t i = 0; i < names.size() && !name.empty(); ++i) {
        if (sameSheetName(names[i], name)) {
            matches.push_back(i);
        }
    }
    if (matches.size() == 1) {
        return {matches[0]};
    }
    if (matches.size() > 1) {
        return {std::nullopt, std::to_string(matches.size()) + " sheets named \"" + name +
                                  "\"; a spreadsheet would not keep them, so which holds the "
                                  "level cannot be known"};
    }
    // This stands before the case of a single sheet: someone who named a sheet must not be given
    // another one because it is alone.
    if (!wanted.sheet.empty()) {
        return {std::nullopt, "no sheet named \"" + wanted.sheet +
                                  "\"; the workbook's sheets: " + listedSheetNames(names)};
    }
    if (names.size() == 1) {
        return {0};
    }
    return {std::nullopt, std::to_string(names.size()) + " sheets, and none named \"" + name +
                              "\" after the level's file: " + listedSheetNames(names) +
                              "; give --sheet NAME to say which holds the level"};
}

bool isTextField(std::size_t field) {
    return !isNumberField(field);
}

// A number in a text column is taken as the digits it shows; one that shows something else,
// or whose digits are not all kept, is not what was meant as text.
std::optional<std::string> numberInTextColumn(const SheetCell& cell) {
    // Returns the problem as text, or nothing when the cell may be used. Cells of another kind
    // than Number have nothing to be checked here.
    if (cell.kind != SheetCell::Kind::Number) {
        return std::nullopt;
    }
    const std::string retype =
        "; a text column takes text: format the cell as text and type it "
        "again";
    // The look comes first: for a date or a percentage the stored number is not what the user saw,
    // so the message gives both.
    if (cell.format.look != NumberLook::Plain) {
        return describeNumberLook(cell.format, cell.shown) + ", stored as the number " + cell.text +
               retype;
    }
    if (!cell.digitsKnown) {
        return "the number " + cell.text +
               ", whose digits a spreadsheet does not keep (at most 15) or show in full" + retype;
    }
    return std::nullopt;
}

}  // namespace

namespace {

// Builds the header and one row per record, with the columns in the order of RowField.
// questionsOfSheet demands the same order and names under the Export rule, so a change to either
// must keep them alike.
std::vector<SheetRow> questionSheetRows(std::span<const RecordRow> rows) {
    std::vector<SheetRow> sheet(rows.size() + 1);
    for (std::size_t i = 0; i < kRowFieldCount; ++i) {
        sheet[0].cells.push_back({SheetCell::Kind::Text, rowFieldName(static_cast<RowField>(i))});
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < kRowFieldCount; ++i) {
            // Shifted by one because row 0 is the header: record 0 goes to sheet[1].
            sheet[r + 1].cells.push_back(
                {isNumberField(i) ? SheetCell::Kind::Number : SheetCell::Kind::Text,
                 rows[r].values[i]});
        }
    }
    return sheet;
}

}  // namespace

std::string writeQuestionXlsx(std::span<const RecordRow> rows, std::string_view sheetName) {
    return writeXlsx(questionSheetRows(rows), sheetName);
}

namespace {

SheetLimits questionSheetLimits() {
    SheetLimits limits;
    // The header, 3500 records and one row more, 3502 in all. The extra row lets a sheet that is
    // too long be noticed instead of being cut off at the limit.
    limits.rows = 1 + kMaxImportedRecords + 1;
    limits.columns = kRowFieldCount;
    return limits;
}

// The records of one sheet that has been read.
ImportedQuestions questionsOfSheet(const SheetDocument& document, RowColumns rule) {
    ImportedQuestions result;
    if (document.error) {
        result.problems.push_back(
            {.message = document.error->message, .cell = document.error->cell});
        return result;
    }
    // Set before the header is checked, so the caller learns which level the sheet names even when
    // its rows are refused.
    result.fileName = levelFileOfSheet(document.sheetName);
    if (document.rows.empty()) {
        result.problems.push_back(
            {.message = "the sheet is empty; its first row must be the header"});
        return result;
    }
    const SheetRow& header = document.rows[0];
    RowColumnMap columns = exportColumns();
    if (rule == RowColumns::Pack) {
        std::vector<std::string> names;
        // The first row that was read need not be row 1 of the sheet. If it is a later one, the
        // list stays empty and headerColumns is given no names.
        for (std::size_t i = 0; header.number == 1 && i < header.cells.size(); ++i) {
            names.push_back(header.cells[i].text);
        }
        // Empty cells after the last name are no columns; an empty one between names stays, since
        // removing it would shift those after it.
        while (!names.empty() && names.back().empty()) {
            names.pop_back();
        }
        std::string problem;
        const std::optional<RowColumnMap> found = headerColumns(names, rule, problem);
        if (!found) {
            result.problems.push_back({.message = "the first row must be the header: " +
                                                  packHeaderRule() + ", but " + problem,
                                       .cell = cellName(1, 0)});
            return result;
        }
        columns = *found;
    }
    // Stops at the first cell that differs, since one shifted column would make all those after it
    // differ as well. Under the Pack rule the loop does not run, as headerColumns has judged the
    // header.
    for (std::size_t i = 0; rule == RowColumns::Export && i < kRowFieldCount; ++i) {
        const char* name = rowFieldName(static_cast<RowField>(i));
        if (header.number != 1 || i >= header.cells.size() || header.cells[i].text != name) {
            const std::string found = header.number != 1 || i >= header.cells.size()
                                          ? "is empty"
                                          : "holds '" + header.cells[i].text + "'";
            result.problems.push_back(
                {.message = std::string("the first row must be the header; this cell "
                                        "must hold '") +
                            name + "', but it " + found,
                 .cell = cellName(1, i)});
            return result;
        }
    }
    ImportedRows rows(result, true);
    // Starts at 1 to pass over the header. Messages use row.number, the row's number in the sheet,
    // and not `index`, which may differ from it.
    for (std::size_t index = 1; index < document.rows.size(); ++index) {
        const SheetRow& row = document.rows[index];
        // Returning here also skips the message for moreRows below, so a sheet that is too long is
        // not reported by both.
        if (!rows.next({.cell = cellName(row.number, 0)})) {
            return result;
        }
        // A value beside the pack's columns belongs to none of them.
        for (std::size_t i = columns.count; i < row.cells.size(); ++i) {
            if (!row.cells[i].text.empty()) {
                result.problems.push_back(
                    {.message = "a value in a column that the header does not name",
                     .cell = cellName(row.number, i)});
            }
        }
        // The lambda returns a reference, so a cell missing from a short row needs a string that
        // outlives the call; it must be declared outside the lambda.
        const std::string empty;
        const RecordRow values = rowFromColumns(
            columns, [&row, &empty](std::size_t column) -> const std::string& {
                return column < row.cells.size() ? row.cells[column].text : empty;
            });
        std::vector<FieldProblem> problems;
        // The check needs the cell's kind and format, which are lost once the row is plain text.
        // The problems found are therefore gathered here and handed to rows.add along with the
        // values.
        for (std::size_t i = 0; i < row.cells.size() && i < columns.count; ++i) {
            const RowField field = columns.fieldAt(i);
            if (const auto problem = numberInTextColumn(row.cells[i]);
                problem && isTextField(static_cast<std::size_t>(field))) {
                problems.push_back({field, *problem});
            }
        }
        rows.add(
            values, std::move(problems),
            [&row, &columns](RowField field) {
                ImportProblem place;
                place.cell = cellName(row.number, *columns.columnOf[static_cast<std::size_t>(field)]);
                return place;
            },
            columns.has(RowField::Number));
    }
    // Reached when the rows that were read have all been taken but the sheet goes on beyond the
    // limit.
    if (document.moreRows) {
        result.problems.push_back({.message = tooManyRecords()});
    }
    return result;
}

}  // namespace

ImportedQuestions readQuestionXlsx(std::string_view bytes, const WantedSheet& wantedSheet,
                                   RowColumns columns) {
    // readXlsx asks the lambda for the sheet once it knows the names in the workbook; a refusal by
    // chooseSheet is meant to come back as the document's error.
    return questionsOfSheet(readXlsx(bytes, questionSheetLimits(),
                                     [&wantedSheet](std::span<const std::string> names) {
                                         return chooseSheet(names, wantedSheet);
                                     }),
                            columns);
}

std::string writeBankXlsx(std::span<const LevelRows> levels) {
    std::vector<NamedSheet> sheets;
    for (const LevelRows& level : levels) {
        sheets.push_back({level.fileName, questionSheetRows(level.rows)});
    }
    return writeXlsxSheets(sheets);
}

// Works in two steps: the names of all sheets are checked first, and the records are read only
// when every sheet stands for a level of its own. Problems with the names go to the bank, and
// those within a sheet stay with its level.
ImportedBank readBankXlsx(std::string_view bytes) {
    ImportedBank bank;
    std::vector<SheetDocument> documents = readXlsxSheets(bytes, questionSheetLimits());
    // A single document with an error and no sheet name is taken as a failure of the workbook as a
    // whole, so its error goes to the bank and not to a level.
    if (documents.size() == 1 && documents[0].sheetName.empty() && documents[0].error) {
        bank.problems.push_back(
            {.message = documents[0].error->message, .cell = documents[0].error->cell});
        return bank;
    }
    // Every sheet must say its level; none is guessed at.
    std::vector<std::string> unknown;
    // Holds every sheet, beside the unknown ones, so that the message can show the whole workbook.
    std::vector<std::string> names;
    for (const SheetDocument& document : documents) {
        names.push_back(document.sheetName);
        if (prizeLevelFileOf(document.sheetName).empty()) {
            unknown.push_back(document.sheetName);
        }
    }
    if (!unknown.empty()) {
        bank.problems.push_back(
            {.message = std::string(unknown.size() == 1 ? "a sheet" : "sheets") +
                        " named after no prize level's file: " + listedSheetNames(unknown) +
                        "; each sheet is named after its level's file (dane100.dat ... "
                        "dane1000000.dat); the workbook's sheets: " +
                        listedSheetNames(names)});
    }
    // Compares each sheet with those before it, so every pair is told once: three sheets for one
    // level give three problems. The names are compared as prizeLevelFileOf returns them, and
    // sheets without a level are passed over.
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const std::string level = prizeLevelFileOf(documents[i].sheetName);
        for (std::size_t j = 0; j < i && !level.empty(); ++j) {
            if (prizeLevelFileOf(documents[j].sheetName) == level) {
                bank.problems.push_back({.message = "two sheets of " + level + ": \"" +
                                                    documents[j].sheetName + "\" and \"" +
                                                    documents[i].sheetName +
                                                    "\"; which holds the level cannot be known"});
            }
        }
    }
    // Nothing is read from a workbook with a doubtful sheet name, not even from the sheets whose
    // names are right.
    if (!bank.problems.empty()) {
        return bank;
    }
    for (const SheetDocument& document : documents) {
        // Keeps the sheet's own name as the place, beside the level's file name derived from it. A
        // sheet with an error still gives a level, with the error among its problems.
        bank.levels.push_back({prizeLevelFileOf(document.sheetName), document.sheetName,
                               questionsOfSheet(document, RowColumns::Export)});
    }
    return bank;
}

}  // namespace qbank
