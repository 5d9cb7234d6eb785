/*
 * Builds the SQL text for statements over many record buffers at once: select lists, INSERT and
 * UPDATE texts with one set of bound values per record, a batched keyed lookup, and the set of
 * changed fields. Each builder walks one list of field indexes twice, once to write columns and
 * placeholders into the text and once through valuesOf to fill each value set, so the two stay in
 * the same order. textCollations asks the server for column collations, which firstByKey then
 * writes into its join condition.
 */
#include "runtime/data/record_sql.h"

#include "runtime/data/field_access.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/sql_literal.h"

#include <algorithm>
#include <cctype>

namespace rt::data {

namespace {

// Indexes of the primary key's fields in key order; empty when the table has no primary key.
std::vector<std::size_t> keyFields(const TableDeclaration& table) {
    std::vector<std::size_t> key;
    if (const KeyDeclaration* pk = table.primaryKey()) {
        for (const auto& c : pk->components) {
            key.push_back(c.field);
        }
    }
    return key;
}

// A name of letters, digits and underscores only.
bool plainName(std::string_view name) {
    // The cast to unsigned char keeps std::isalnum defined for bytes above 127. The name is
    // written into the text unbound, so only such names are let through.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

// The place of a field's value: a field kept as NULL when zero, or numbered by the database
// when zero, takes NULL for zero.
std::string_view placeOf(const FieldDeclaration& f) {
    // For example, an autoIncrement id of 0 is sent as NULL, so the server numbers the row.
    return f.nullWhenZero || f.autoIncrement ? "NULLIF(?,0)" : "?";
}

// One value per index, in the order of `fields`, so each set lines up with the placeholders
// written from the same list.
std::vector<Value> valuesOf(const TableDeclaration& table, const std::vector<std::size_t>& fields,
                            const std::byte* record) {
    std::vector<Value> values;
    values.reserve(fields.size());
    for (std::size_t f : fields) {
        values.push_back(columnValue(table, f, record));
    }
    return values;
}

} // namespace

std::string sqlTableOf(const TableBase& table) {
    const std::string name = table.openName();
    // An empty open name falls back to the declared SQL table name.
    return sqlQualifiedName(name.empty() ? table.declaration().sqlTableName() : name);
}

std::string recordSelectList(const TableDeclaration& table) {
    std::string list;
    for (const FieldDeclaration& f : table.fields) {
        list += list.empty() ? "" : ",";
        // An array field still takes a NULL in its place, so the nth column read fills the nth
        // field.
        list += f.count == 1 ? sqlIdentifier(f.column) : std::string("NULL");
    }
    return list;
}

std::string recordSelectList(const TableDeclaration& table,
                             const std::vector<std::string_view>& fieldNames) {
    std::vector<bool> wanted(table.fields.size(), false);
    for (std::string_view name : fieldNames) {
        // Duplicate names only set the same flag again; the list still follows declaration order.
        wanted[table.fieldIndex(name)] = true;
    }
    std::string list;
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldDeclaration& f = table.fields[i];
        list += i == 0 ? "" : ",";
        list += wanted[i] && f.count == 1 ? sqlIdentifier(f.column) : std::string("NULL");
    }
    return list;
}

RecordStatement insertRecords(const TableBase& table,
                              const std::vector<const std::byte*>& records) {
    const TableDeclaration& t = table.declaration();
    std::vector<std::size_t> fields;
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
        // Array fields have no column and are left out of both the column list and the values.
        if (t.fields[i].count == 1) {
            fields.push_back(i);
        }
    }
    RecordStatement s;
    std::string places;
    s.text = "INSERT INTO " + sqlTableOf(table) + " (";
    for (std::size_t k = 0; k < fields.size(); ++k) {
        s.text += (k == 0 ? "" : ",") + sqlIdentifier(t.fields[fields[k]].column);
        places += (k == 0 ? "" : ",");
        places += placeOf(t.fields[fields[k]]);
    }
    // For fields a and b, with b nullWhenZero, this gives "INSERT INTO t (a,b) VALUES
    // (?,NULLIF(?,0))".
    s.text += ") VALUES (" + places + ")";
    for (const std::byte* record : records) {
        s.sets.push_back(valuesOf(t, fields, record));
    }
    return s;
}

RecordStatement updateRecords(const TableBase& table, const std::vector<std::size_t>& fields,
                              const std::vector<const std::byte*>& records) {
    const TableDeclaration& t = table.declaration();
    const std::vector<std::size_t> key = keyFields(t);
    RecordStatement s;
    s.text = "UPDATE " + sqlTableOf(table) + " SET ";
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const FieldDeclaration& f = t.fields[fields[k]];
        s.text += (k == 0 ? "" : ",") + sqlIdentifier(f.column) + "=";
        s.text += placeOf(f);
    }
    s.text += " WHERE ";
    for (std::size_t k = 0; k < key.size(); ++k) {
        s.text += (k == 0 ? "" : " AND ") + sqlIdentifier(t.fields[key[k]].column) + "=?";
    }
    // The values follow the text: the SET fields first, then the key fields of the WHERE clause.
    std::vector<std::size_t> all = fields;
    all.insert(all.end(), key.begin(), key.end());
    for (const std::byte* record : records) {
        s.sets.push_back(valuesOf(t, all, record));
    }
    return s;
}

std::map<std::string, std::string> textCollations(const TableBase& table) {
    std::map<std::string, std::string> collations;
    const TableDeclaration& t = table.declaration();
    auto connection = odbc::threadConnection(t.owner ? t.owner() : std::string());
    // With no connection, or a failed query, the map stays empty and no COLLATE is added in
    // firstByKey.
    if (!connection) {
        return collations;
    }
    odbc::Statement statement(connection);
    if (!statement.executeDirect("SHOW FULL COLUMNS FROM " + sqlTableOf(table))) {
        return collations;
    }
    odbc::Row row;
    bool failed = false;
    while (statement.fetch(row, failed)) {
        // In this result, column 0 is the column name and column 2 its collation, which is NULL
        // for non-text columns, so those are skipped.
        if (row.size() > 2 && row[0] && row[2]) {
            collations[*row[0]] = *row[2];
        }
    }
    return collations;
}

namespace {

// The key's column `i` of the table's row equal to the value v.k<i> of the records' rows.
void appendKeyMatch(BoundStatement& s, const FieldDeclaration& f, std::size_t i,
                    const std::map<std::string, std::string>& collations) {
    const std::string value = "v.k" + std::to_string(i);
    s << (i == 0 ? "" : " AND ") << "t." << std::string_view(sqlIdentifier(f.column));
    if (f.nullWhenZero) {
        // As a keyed read compares: a zero kept as NULL is NULL.
        s << " <=> NULLIF(" << std::string_view(value) << ",0)";
        return;
    }
    s << " = " << std::string_view(value);
    // A text compares by the column's own collation, as a bound value does.
    const auto collation = collations.find(f.column);
    // The collation is added only for text fields whose collation is known and passes plainName.
    if (isText(f.kind) && collation != collations.end() && plainName(collation->second)) {
        s << " COLLATE " << std::string_view(collation->second);
    }
}

} // namespace

BoundStatement firstByKey(const TableBase& table, std::size_t key, std::size_t result,
                          const std::vector<const std::byte*>& records,
                          const std::map<std::string, std::string>& collations) {
    const TableDeclaration& t = table.declaration();
    const KeyDeclaration& k = t.keys.at(key);
    const auto column = [&](std::size_t f) {
        const std::string c = "t." + sqlIdentifier(t.fields[f].column);
        return t.fields[f].nullWhenZero ? "IFNULL(" + c + ",0)" : c;
    };
    // v is a derived table of one row per record: its index n and its key values k0, k1, and so
    // on. The aliases are written on the first SELECT only, because UNION ALL takes its column
    // names from the first one. The LEFT JOIN keeps records that match no row, so their result is
    // NULL.
    BoundStatement s("SELECT v.n,t.");
    s << std::string_view(sqlIdentifier(t.fields[result].column)) << " FROM (";
    for (std::size_t r = 0; r < records.size(); ++r) {
        s << (r == 0 ? "SELECT " : " UNION ALL SELECT ") << Value(static_cast<std::int64_t>(r))
          << (r == 0 ? " AS n" : "");
        for (std::size_t i = 0; i < k.components.size(); ++i) {
            s << "," << columnValue(t, k.components[i].field, records[r])
              << std::string_view(r == 0 ? " AS k" + std::to_string(i) : std::string());
        }
    }
    s << ") v LEFT JOIN " << std::string_view(sqlTableOf(table)) << " t ON ";
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        appendKeyMatch(s, t.fields[k.components[i].field], i, collations);
    }
    // Rows come grouped by record index. Within a group they follow the key's own order, with
    // nullWhenZero columns read through IFNULL as zero, and then the primary key, so ties always
    // fall the same way. The first row of each n is the one the key would read first.
    s << " ORDER BY v.n";
    for (const auto& c : k.components) {
        s << "," << std::string_view(column(c.field)) << (c.descending ? " DESC" : "");
    }
    for (std::size_t f : keyFields(t)) {
        s << "," << std::string_view(column(f));
    }
    return s;
}

std::vector<std::size_t>
changedFields(const TableDeclaration& table,
              const std::vector<std::pair<const std::byte*, const std::byte*>>& records) {
    const std::vector<std::size_t> key = keyFields(table);
    std::vector<std::size_t> fields;
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        // Array fields and primary key fields are never reported as changed.
        if (table.fields[i].count != 1 || std::find(key.begin(), key.end(), i) != key.end()) {
            continue;
        }
        // A field counts as changed if it differs in even one before/after pair.
        if (std::any_of(records.begin(), records.end(), [&](const auto& pair) {
                return !sameField(table.fields[i], pair.first, pair.second);
            })) {
            fields.push_back(i);
        }
    }
    return fields;
}

} // namespace rt::data
