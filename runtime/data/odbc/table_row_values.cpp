// The table driver's rows and the record: values of a row's cells, the parameters they are sent
// as, and the conditions that find a row by its key or by every value it was read with.
#include "runtime/data/field_access.h"
#include "runtime/data/odbc/parameters.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/sql_literal.h"
#include "runtime/data/sql_schema.h"

#include <algorithm>

namespace rt::data::odbc {

std::vector<Value> TableDriver::keyValuesOf(const Row& row) const {
    std::vector<Value> values;
    keyValuesOf(row, values);
    return values;
}

void TableDriver::keyValuesOf(const Row& row, std::vector<Value>& values) const {
    values.clear();
    for (std::size_t f : keyFields_) {
        const auto column = static_cast<std::size_t>(
            std::find(columns_.begin(), columns_.end(), f) - columns_.begin());
        values.push_back(valueOfCell(f, column < row.size() ? row[column] : Cell{}));
    }
}

std::optional<std::size_t> TableDriver::columnIndexOf(std::size_t field) const {
    const auto it = std::find(columns_.begin(), columns_.end(), field);
    if (it == columns_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - columns_.begin());
}

Value TableDriver::valueOfCell(std::size_t field, const Cell& cell) const {
    const FieldDeclaration& f = table().fields[field];
    if (isText(f.kind)) {
        return Value(cell.value_or(std::string()));
    }
    return Value(cell.value_or("0")).number();
}

Cell TableDriver::cellOfRecord(std::size_t field) const {
    const FieldDeclaration& f = table().fields[field];
    if (f.nullWhenZero && fieldIsZero(f, record())) {
        return std::nullopt;
    }
    return columnText(f, record());
}

Row TableDriver::rowOfRecord() const {
    Row row;
    row.reserve(columns_.size());
    for (std::size_t f : columns_) {
        row.push_back(cellOfRecord(f));
    }
    return row;
}

Parameter TableDriver::parameterOf(const Cell& cell, std::size_t field) const {
    if (!cell) {
        return Parameter::null();
    }
    const FieldDeclaration& f = table().fields[field];
    if (isText(f.kind)) {
        return Parameter::of(*cell);
    }
    if (f.kind == FieldKind::Decimal) {
        return Parameter::decimal(*cell);
    }
    return Parameter::of(integerOf(*cell));
}

SqlText TableDriver::watchedRow(const Row& image) const {
    SqlText q;
    bool first = true;
    for (std::size_t f : keyFields_) {
        const auto column = static_cast<std::size_t>(
            std::find(columns_.begin(), columns_.end(), f) - columns_.begin());
        q << (first ? "" : " AND ") << sqlIdentifier(table().fields[f].column) << " <=> ?";
        q.params.push_back(parameterOf(image[column], f));
        first = false;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::size_t f = columns_[i];
        if (std::find(keyFields_.begin(), keyFields_.end(), f) != keyFields_.end()) {
            continue;
        }
        const FieldDeclaration& fd = table().fields[f];
        q << (first ? "" : " AND ") << (isText(fd.kind) ? "BINARY " : "")
          << sqlIdentifier(fd.column) << " <=> ?";
        q.params.push_back(parameterOf(image[i], f));
        first = false;
    }
    return q;
}

SqlText TableDriver::keyOf(const Row& row) const {
    SqlText q;
    for (std::size_t i = 0; i < keyFields_.size(); ++i) {
        const std::size_t f = keyFields_[i];
        const auto column = columnIndexOf(f).value_or(0);
        q << (i == 0 ? "" : " AND ") << sqlIdentifier(table().fields[f].column) << " <=> ?";
        q.params.push_back(parameterOf(row[column], f));
    }
    return q;
}

} // namespace rt::data::odbc
