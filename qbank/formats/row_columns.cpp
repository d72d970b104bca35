#include "qbank/formats/row_columns.h"

namespace qbank {
namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

bool packMayLeaveOut(RowField field) {
    return field == RowField::Number || field == RowField::Status || field == RowField::Available ||
           field == RowField::Raw;
}

RowField RowColumnMap::fieldAt(std::size_t column) const {
    for (std::size_t field = 0; field < kRowFieldCount; ++field) {
        if (columnOf[field] == column) {
            return static_cast<RowField>(field);
        }
    }
    return RowField::Raw;  // not reached for a column of the header
}

RowColumnMap exportColumns() {
    RowColumnMap columns;
    for (std::size_t field = 0; field < kRowFieldCount; ++field) {
        columns.columnOf[field] = field;
    }
    columns.count = kRowFieldCount;
    return columns;
}

std::optional<RowColumnMap> headerColumns(std::span<const std::string> names, RowColumns rule,
                                          std::string& problem) {
    RowColumnMap columns;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kRowFieldCount; ++i) {
        const auto field = static_cast<RowField>(i);
        const std::string name = rowFieldName(field);
        if (at < names.size() && names[at] == name) {
            columns.columnOf[i] = at++;
        } else if (rule == RowColumns::Export || !packMayLeaveOut(field)) {
            problem = at < names.size()
                          ? "column " + std::to_string(at + 1) + " is " + quoted(names[at]) +
                                ", where " + quoted(name) + " belongs"
                          : "the column " + quoted(name) + " is missing";
            return std::nullopt;
        }
    }
    if (at < names.size()) {
        bool known = false;
        for (std::size_t i = 0; i < kRowFieldCount; ++i) {
            known = known || names[at] == rowFieldName(static_cast<RowField>(i));
        }
        problem = "column " + std::to_string(at + 1) + " is " + quoted(names[at]) +
                  (known ? ", out of the export's order" : ", which no export has");
        return std::nullopt;
    }
    columns.count = at;
    return columns;
}

std::string packHeaderRule() {
    std::string all;
    for (std::size_t i = 0; i < kRowFieldCount; ++i) {
        all += (i == 0 ? "" : ",") + std::string(rowFieldName(static_cast<RowField>(i)));
    }
    return "an export's columns (" + all +
           ") in their order, of which status, number, available and raw may be left out";
}

RecordRow rowFromColumns(const RowColumnMap& columns,
                         const std::function<const std::string&(std::size_t column)>& text) {
    RecordRow row;
    for (std::size_t i = 0; i < kRowFieldCount; ++i) {
        const auto field = static_cast<RowField>(i);
        if (const std::optional<std::size_t> column = columns.columnOf[i]) {
            row.values[i] = text(*column);
        } else {
            row.values[i] = field == RowField::Raw ? "" : field == RowField::Number ? "0" : "1";
        }
    }
    return row;
}

}  // namespace qbank
