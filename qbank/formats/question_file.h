#pragma once
// The files that export writes and import reads: a level's records as CSV, JSON or .xlsx rows
// (record_row.h). Writing and reading work on bytes in memory and do no I/O, so a reader
// can be given any bytes at all (a fuzz target calls readQuestionFile directly).
//
// CSV: UTF-8 with a byte-order mark, CRLF line ends, the header row
//   status,number,question,answer1,answer2,answer3,answer4,extra,available,raw
// then one row per record in file order. Read: RFC 4180 as spreadsheet programs write it
// (see csv_text.h), with the separator that makes the first row the header (a comma, a
// semicolon or a tab); blank rows are skipped and are no records.
// Both are read from UTF-8, UTF-16 with a byte-order mark, or Windows-1250 when the caller
// says so (text_encoding.h).
// JSON: {"file": NAME, "questions": [ROW, ...]}, a ROW being
//   {"number":N,"status":N,"available":N,"question":S,"answers":[S,S,S,S],"extra":N,"raw":S}
// with the key names of show --json; one row per line. Read strictly: every key of a row
// present, once, and no other; "file" is optional and names the level file it was taken
// from, for the caller to compare.
// XLSX: one sheet named after the level's file ("dane500.dat") with the columns and rows of
// the CSV form, the texts and raw as text cells, the integers as numbers (xlsx_sheet.h); an
// empty cell is an empty text. Read: the sheet named for the level's file, or the one the
// caller names, or the workbook's only sheet; never one of several by its place. A number in
// a text column is taken as the digits the spreadsheet shows, and refused when its format
// shows something else (a date, a percentage) or its digits cannot be known.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bank/records/question_record.h"
#include "qbank/formats/record_row.h"
#include "qbank/formats/row_columns.h"
#include "qbank/formats/warning_tally.h"
#include "text_formats/text_encoding.h"

namespace qbank {

enum class QuestionFormat { Csv, Json, Xlsx };

// The format that a --format value names ("csv", "json", "xlsx"); nothing for another text.
std::optional<QuestionFormat> formatOfOptionValue(std::string_view value);

// ".csv", ".json" or ".xlsx" at the end of a file name, in any case; nothing otherwise.
std::optional<QuestionFormat> formatOfFileName(std::string_view name);

// What the bytes show themselves to be: a zip (an .xlsx workbook) or, by its first sign
// after a byte-order mark and blanks, a JSON object; nothing for anything else (CSV text).
std::optional<QuestionFormat> formatOfContent(std::string_view bytes);

// "an .xlsx workbook (a zip file)", "JSON", "CSV text": for messages.
std::string_view formatDescription(QuestionFormat format);
// The value of --format that names it: "csv", "json", "xlsx".
std::string_view formatOptionValue(QuestionFormat format);

// Whether the bytes, without a byte-order mark, are valid UTF-8 holding characters beyond
// ASCII: read as Windows-1250, those would change.
bool isUtf8BeyondAscii(std::string_view bytes);

std::string writeQuestionCsv(std::span<const RecordRow> rows);
std::string writeQuestionJson(std::span<const RecordRow> rows, std::string_view fileName);
std::string writeQuestionXlsx(std::span<const RecordRow> rows, std::string_view sheetName);

// Where a problem was found and what it is. Line and column count from 1; 0 when the
// problem concerns the file as a whole. A problem of a record names the record (counted
// from 1 in file order) and its field. In a sheet, the cell ("B7") tells the place instead.
struct ImportProblem {
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t record = 0;
    std::string field{};
    std::string message{};
    std::string cell{};
};

struct ImportedQuestions {
    std::vector<bank::QuestionRecord> records;  // to be used only without problems
    std::vector<ImportProblem> problems;        // every problem found, in file order
    // The level's file that the file says it holds: the "file" of a JSON file, or the name of
    // the sheet read when it names a level's file; nothing when the file does not say.
    std::optional<std::string> fileName;
    // Bytes of raw that longer texts now cover, and that were dropped for them.
    std::size_t replacedLeftovers = 0;
    // Texts that may be what a spreadsheet left in place of others, by the kind of
    // spreadsheetLookAlike; to be told, not refused.
    WarningTally lookAlikes;
    // The records (counted from 0) whose number a pack left out, for add to number.
    std::vector<std::size_t> unnumbered;
};

// A level holds at most this many records.
inline constexpr std::size_t kMaxImportedRecords = 3500;

// "more than 3500 records; a level holds at most 3500", for every format.
std::string tooManyRecords();

// Which sheet of a workbook to read: the one named `sheet` when given, else the one named
// `levelFileName` ("dane500.dat"), else the only one.
struct WantedSheet {
    std::string levelFileName;
    std::string sheet;
};

// The bytes decoded (a file that is not UTF-8 is refused with a hint at --encoding), then read;
// an .xlsx file is read as it is (its parts say their encoding). A pack's (`columns`) header,
// or a JSON row, may leave out the fields that row_columns.h names.
ImportedQuestions readQuestionFile(
    std::string_view bytes, QuestionFormat format,
    text_formats::AssumedEncoding encoding = text_formats::AssumedEncoding::Utf8,
    const WantedSheet& wantedSheet = {}, RowColumns columns = RowColumns::Export);
// From UTF-8.
ImportedQuestions readQuestionCsv(std::string_view utf8,
                                  RowColumns columns = RowColumns::Export);  // question_csv.cpp
ImportedQuestions readQuestionJson(std::string_view utf8,
                                   RowColumns columns = RowColumns::Export);  // question_json.cpp
ImportedQuestions readQuestionXlsx(std::string_view bytes, const WantedSheet& wantedSheet = {},
                                   RowColumns columns = RowColumns::Export);  // question_xlsx.cpp

// "questions.csv:4:12: record 3, answer2: 27 characters, but the field holds 25"; in a sheet
// "questions.xlsx:E4: record 3, ...".
std::string describeProblem(std::string_view fileName, const ImportProblem& problem);
// Where the problem stands, without what it is: "line 4, record 3, answer2", "cell E4, ...".
std::string describePlace(const ImportProblem& problem);

}  // namespace qbank
