#include "runtime/data/record_sql.h"

#include "runtime/data/field_access.h"
#include "runtime/data/sql_literal.h"

#include <algorithm>

namespace rt::data {

namespace {

std::vector<std::size_t> keyFields(const TableDeclaration& table) {
    std::vector<std::size_t> key;
    if (const KeyDeclaration* pk = table.primaryKey()) {
        for (const auto& c : pk->components) {
            key.push_back(c.field);
        }
    }
    return key;
}

Value fieldParameter(const FieldDeclaration& f, const std::byte* record) {
    if (isText(f.kind)) {
        return Value(fieldText(f, record));
    }
    if (f.kind == FieldKind::Decimal) {
        return Value(fieldText(f, record)).number();
    }
    return Value(fieldInteger(f, record));
}

// The place of a field's value: a field kept as NULL when zero, or numbered by the database
// when zero, takes NULL for zero.
std::string_view placeOf(const FieldDeclaration& f) {
    return f.nullWhenZero || f.autoIncrement ? "NULLIF(?,0)" : "?";
}

std::vector<Value> valuesOf(const TableDeclaration& table, const std::vector<std::size_t>& fields,
                            const std::byte* record) {
    std::vector<Value> values;
    values.reserve(fields.size());
    for (std::size_t f : fields) {
        values.push_back(fieldParameter(table.fields[f], record));
    }
    return values;
}

} // namespace

std::string sqlTableOf(const TableBase& table) {
    const std::string name = table.openName();
    return sqlQualifiedName(name.empty() ? table.declaration().sqlTableName() : name);
}

std::string recordSelectList(const TableDeclaration& table) {
    std::string list;
    for (const FieldDeclaration& f : table.fields) {
        list += list.empty() ? "" : ",";
        list += f.count == 1 ? sqlIdentifier(f.column) : std::string("NULL");
    }
    return list;
}

RecordStatement insertRecords(const TableBase& table, const std::vector<const std::byte*>& records) {
    const TableDeclaration& t = table.declaration();
    std::vector<std::size_t> fields;
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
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
    std::vector<std::size_t> all = fields;
    all.insert(all.end(), key.begin(), key.end());
    for (const std::byte* record : records) {
        s.sets.push_back(valuesOf(t, all, record));
    }
    return s;
}

std::vector<std::size_t>
changedFields(const TableDeclaration& table,
              const std::vector<std::pair<const std::byte*, const std::byte*>>& records) {
    const std::vector<std::size_t> key = keyFields(table);
    std::vector<std::size_t> fields;
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        if (table.fields[i].count != 1 || std::find(key.begin(), key.end(), i) != key.end()) {
            continue;
        }
        if (std::any_of(records.begin(), records.end(), [&](const auto& pair) {
                return !sameField(table.fields[i], pair.first, pair.second);
            })) {
            fields.push_back(i);
        }
    }
    return fields;
}

} // namespace rt::data
