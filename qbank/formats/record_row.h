#pragma once
// A question record as a row of text that people edit (an exported row) and back: the
// integers in decimal, the five texts decoded from Windows-1250 to UTF-8, and everything
// else the record holds in one field `raw`, so that a row turns back into the very same
// 280 bytes.
//
// `raw` lists the bytes that belong to no field: the gap bytes 2, 3 and 263, the tail 267 to
// 279, and the bytes of each text field beyond the text's length. It is empty when all of
// them are 0; otherwise it is runs "OFFSET=HEX" separated by single blanks, OFFSET being the
// record offset of the run's first byte in decimal and HEX two hexadecimal digits per byte,
// in ascending order without overlap, each byte one of the bytes above (with the row's own
// text lengths) or a byte that a text made longer now covers (which the text wins). Bytes not
// named are 0. Export writes at most one run per gap, text field
// and tail, from its first to its last byte that is not 0. ("=" rather than ":" keeps
// spreadsheet programs from reading "263:01" as a time.)

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bank/records/question_record.h"

namespace qbank {

enum class RowField {
    Status,
    Number,
    Question,
    Answer1,
    Answer2,
    Answer3,
    Answer4,
    Extra,
    Available,
    Raw
};
inline constexpr std::size_t kRowFieldCount = 10;

// The question and the four answers, the fields of text.
inline constexpr std::array<RowField, 5> kTextFields{
    RowField::Question, RowField::Answer1, RowField::Answer2, RowField::Answer3, RowField::Answer4};

// The field's name in a CSV header and in messages: "status", ..., "answer1", ..., "raw".
const char* rowFieldName(RowField field);

// Every field's text, indexed by RowField.
struct RecordRow {
    std::array<std::string, kRowFieldCount> values;

    std::string& operator[](RowField field) { return values[static_cast<std::size_t>(field)]; }
    const std::string& operator[](RowField field) const {
        return values[static_cast<std::size_t>(field)];
    }
};

// What keeps a record from being exported and imported again as it is: a text's length
// byte above its field's capacity. One message per problem, naming the field.
std::vector<std::string> recordProblems(const bank::QuestionRecord& record);

// The row of a record that has no problems.
RecordRow rowFromRecord(const bank::QuestionRecord& record);

struct FieldProblem {
    RowField field;
    std::string message;
};

// The record a row describes; every problem of the row (a value out of range, a text that
// Windows-1250 cannot hold or that is longer than its field, a malformed raw) is added to
// `problems`, and the record is then not to be used. Where a text is now longer than when
// it was exported, it covers bytes that raw lists beyond its old end: the text wins, those
// bytes of raw are dropped, and their count is added to `replacedLeftovers` (when given).
bank::QuestionRecord recordFromRow(const RecordRow& row, std::vector<FieldProblem>& problems,
                                   std::size_t* replacedLeftovers = nullptr);

}  // namespace qbank
