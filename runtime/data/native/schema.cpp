/*
 * Turns a table declaration into the SQL that lays it out in a native SQLite file. makeSchema
 * walks the fields and gives each array field one column per element, then adds one BLOB column
 * per declared BLOB, and builds the CREATE TABLE text and one CREATE INDEX per key. componentTerm
 * uses the same columnName as the table does, so index terms name exactly the columns that were
 * created. Every identifier goes through quoteIdentifier.
 */
#include "runtime/data/native/schema.h"

#include "runtime/data/native/collation.h"
#include "runtime/data/native/sqlite.h"

namespace rt::data::native {

namespace {

// Folds only A to Z, so bytes above 127 (the code page's accented letters) pass through unchanged.
std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// The type starts with the kind's name, so two layouts that differ in kind, capacity, digits or
// places give different type strings.
std::string columnType(const FieldDeclaration& field) {
    const std::string kind(fieldKindName(field.kind));
    switch (field.kind) {
    case FieldKind::String:
    case FieldKind::CString:
        return kind + " TEXT(" + std::to_string(field.capacity) + ")";
    case FieldKind::Decimal:
        return kind + " INTEGER(" + std::to_string(field.digits) + "," +
               std::to_string(field.places) + ")";
    default:
        return kind + " INTEGER";
    }
}

// A field with no column name and count 3 whose bare name is ColSirina gives colsirina_1,
// colsirina_2 and colsirina_3; a field with count 1 gets no suffix.
std::string columnName(const FieldDeclaration& field, std::size_t element) {
    std::string name = field.column.empty() ? lowerAscii(field.bareName()) : field.column;
    if (field.count > 1) {
        name += "_" + std::to_string(element + 1);
    }
    return name;
}

// Keeps the part after the first colon, or the whole text when there is none: "X:LogoGore" gives
// "logogore".
std::string blobColumnName(std::string_view blob) {
    const auto colon = blob.find(':');
    return lowerAscii(colon == std::string_view::npos ? blob : blob.substr(colon + 1));
}

std::string indexSql(const TableDeclaration& table, const KeyDeclaration& key,
                     std::string_view sqlTable, const std::string& indexName) {
    std::string sql = key.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += sqlite::quoteIdentifier(indexName) + " ON " + sqlite::quoteIdentifier(sqlTable) + " (";
    bool first = true;
    for (const KeyComponent& component : key.components) {
        if (!first) {
            sql += ", ";
        }
        first = false;
        sql += componentTerm(table, key, component);
        sql += component.descending ? " DESC" : " ASC";
    }
    sql += ")";
    return sql;
}

} // namespace

std::string NativeSchema::columnList() const {
    std::string list;
    for (const NativeColumn& column : columns) {
        if (!list.empty()) {
            list += ", ";
        }
        list += sqlite::quoteIdentifier(column.name);
    }
    return list;
}

std::string indexPrefix(std::string_view sqlTable) {
    return std::string(sqlTable) + "$";
}

std::string componentTerm(const TableDeclaration& table, const KeyDeclaration& key,
                          const KeyComponent& component) {
    // at() throws std::out_of_range for a component past the declared fields; only element 0 is
    // named, so a key on an array field orders by its first element.
    const FieldDeclaration& field = table.fields.at(component.field);
    std::string term = sqlite::quoteIdentifier(columnName(field, 0));
    if (isText(field.kind)) {
        term += " COLLATE ";
        term += key.caseInsensitive ? collationIgnoringCase : collationRespectingCase;
    }
    return term;
}

NativeSchema makeSchema(const TableDeclaration& table, std::string_view sqlTable) {
    NativeSchema schema;
    schema.table = std::string(sqlTable);
    // Field columns come in field order, elements in order within a field, and the BLOB columns
    // come last with no field index.
    for (std::size_t f = 0; f < table.fields.size(); ++f) {
        const FieldDeclaration& field = table.fields[f];
        for (std::size_t element = 0; element < field.count; ++element) {
            schema.columns.push_back(
                {columnName(field, element), columnType(field), f, element, {}});
        }
    }
    for (std::size_t b = 0; b < table.blobs.size(); ++b) {
        schema.columns.push_back({blobColumnName(table.blobs[b]), "BLOB", {}, 0, b});
    }

    schema.createTableSql = "CREATE TABLE " + sqlite::quoteIdentifier(sqlTable) + " (";
    for (std::size_t c = 0; c < schema.columns.size(); ++c) {
        if (c > 0) {
            schema.createTableSql += ", ";
        }
        schema.createTableSql +=
            sqlite::quoteIdentifier(schema.columns[c].name) + " " + schema.columns[c].type;
    }
    schema.createTableSql += ")";

    for (const KeyDeclaration& key : table.keys) {
        const std::string name = indexPrefix(sqlTable) + std::string(key.bareName());
        schema.indexes.push_back({name, indexSql(table, key, sqlTable, name)});
    }
    return schema;
}

} // namespace rt::data::native
