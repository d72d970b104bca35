#pragma once
// Which column of a file's header holds which field of a row. An export's files hold every
// field in its place; a pack of new questions (add) holds an export's columns in their order
// but may leave out number, status, available and raw, which then take a new question's
// values.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "qbank/formats/record_row.h"

namespace qbank {

// The columns a file must have: all of an export's, or a pack's.
enum class RowColumns { Export, Pack };

struct RowColumnMap {
    // Each field's column, counted from 0; none for a field that a pack left out.
    std::array<std::optional<std::size_t>, kRowFieldCount> columnOf{};
    std::size_t count = 0;  // columns in the header

    // The field that `column` holds (column < count).
    RowField fieldAt(std::size_t column) const;
    bool has(RowField field) const { return columnOf[static_cast<std::size_t>(field)].has_value(); }
};

// Number, status, available and raw: the fields that a pack may leave out.
bool packMayLeaveOut(RowField field);

// Every field in the export's place.
RowColumnMap exportColumns();

// The header's names read as `rule` wants them; nothing, with what differs in `problem`, when
// they are not (a pack's: the export's names in their order, only those four left out).
std::optional<RowColumnMap> headerColumns(std::span<const std::string> names, RowColumns rule,
                                          std::string& problem);

// What a pack's header must be, for messages.
std::string packHeaderRule();

// A row from the texts of its columns (`text(column)`), every field that the pack left out
// at a new question's value: status and available 1, raw empty (every byte beyond the texts
// 0), number 0 until add numbers the record.
RecordRow rowFromColumns(const RowColumnMap& columns,
                         const std::function<const std::string&(std::size_t column)>& text);

}  // namespace qbank
