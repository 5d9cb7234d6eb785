/*
 * Moves rows between a table's record buffer and SQLite statements. The schema's columns, in
 * order, each name either a field element of the record or a blob slot; bindColumns binds them to
 * consecutive parameters and readRow reads them back from a result whose column 0 is the row id.
 * Text fields travel as text, decimals as integer units at scale 0 or 2, and other kinds as
 * integers.
 */
#include "runtime/data/native/row.h"

#include "runtime/core/decimal.h"
#include "runtime/data/field_access.h"

#include <cstring>
#include <new>

namespace rt::data::native {

namespace {

// A decimal field with any places is stored at two places, so 12.34 becomes 1234 units; with no
// places, 7 stays 7.
int decimalScale(const FieldDeclaration& field) {
    return field.places == 0 ? 0 : 2;
}

const rt::Decimal& decimalAt(const std::byte* p) {
    return *std::launder(reinterpret_cast<const rt::Decimal*>(p));
}

rt::Decimal& decimalAt(std::byte* p) {
    return *std::launder(reinterpret_cast<rt::Decimal*>(p));
}

std::span<const std::byte> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

void readField(const sqlite::Statement& statement, int column, const FieldDeclaration& field,
               std::byte* record, std::size_t element) {
    // A NULL column of any kind is written into the record as empty text.
    if (statement.isNull(column)) {
        setFieldText(field, record, "", element);
        return;
    }
    switch (field.kind) {
    case FieldKind::String:
    case FieldKind::CString:
        setFieldText(field, record, statement.columnText(column), element);
        return;
    case FieldKind::Decimal:
        decimalAt(fieldAddress(field, record, element)) =
            rt::Decimal::fromUnits(statement.columnInteger(column), decimalScale(field));
        return;
    default:
        setFieldInteger(field, record, statement.columnInteger(column), element);
        return;
    }
}

} // namespace

// The record starts cleared and every blob slot empty; the row id is left at its default.
NativeRow emptyRow(const TableDeclaration& table) {
    NativeRow row;
    row.record.resize(table.recordSize);
    clearRecord(table, row.record.data());
    row.blobs.resize(table.blobs.size());
    return row;
}

void bindField(sqlite::Statement& statement, int parameter, const FieldDeclaration& field,
               const std::byte* record, std::size_t element, TextBinding texts) {
    switch (field.kind) {
    case FieldKind::String:
    case FieldKind::CString:
        // Only text fields depend on the binding mode; decimals and integers are bound as values
        // either way.
        if (texts == TextBinding::borrowed) {
            statement.bindBorrowedText(parameter, storedText(field, record, element));
        } else {
            statement.bindText(parameter, storedText(field, record, element));
        }
        return;
    case FieldKind::Decimal:
        statement.bindInteger(
            parameter,
            decimalAt(fieldAddress(field, record, element)).rescaled(decimalScale(field)).units());
        return;
    default:
        statement.bindInteger(parameter, fieldInteger(field, record, element));
        return;
    }
}

void bindColumns(sqlite::Statement& statement, int first, const TableDeclaration& table,
                 const NativeSchema& schema, const std::byte* record,
                 const std::vector<std::string>* blobs, TextBinding texts) {
    int parameter = first;
    for (const NativeColumn& column : schema.columns) {
        if (column.field) {
            bindField(statement, parameter, table.fields[*column.field], record, column.element,
                      texts);
        } else if (blobs != nullptr && *column.blob < blobs->size()) {
            statement.bindBlob(parameter, bytesOf((*blobs)[*column.blob]));
        } else {
            statement.bindBlob(parameter, {});
        }
        ++parameter;
    }
}

void readRow(const sqlite::Statement& statement, const TableDeclaration& table,
             const NativeSchema& schema, NativeRow& row) {
    row.rowid = statement.columnInteger(0);
    // The record is resized but not cleared: each field that the schema lists is overwritten from
    // its column.
    row.record.resize(table.recordSize);
    row.blobs.resize(table.blobs.size());
    // Column 0 was the row id, so schema columns start at 1.
    int column = 1;
    for (const NativeColumn& spec : schema.columns) {
        if (spec.field) {
            readField(statement, column, table.fields[*spec.field], row.record.data(),
                      spec.element);
        } else {
            const auto bytes = statement.columnBlob(column);
            row.blobs[*spec.blob].assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        ++column;
    }
}

} // namespace rt::data::native
