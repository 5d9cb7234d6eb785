/*
 * Builds MariaDB CREATE TABLE text from a table declaration: sqlColumnType maps each field kind to
 * a column type, sqlColumnDefinition adds collation, nullability and default, and sqlCreateTable
 * joins the column lines, the extra columns and the key lines in declaration order.
 */
#include "runtime/data/sql_schema.h"

#include "runtime/data/sql_literal.h"

namespace rt::data {

namespace {

// True when `field` is a component of any key not marked caseInsensitive; such text columns get
// the binary collation.
bool inCaseSensitiveKey(const TableDeclaration& table, std::size_t field) {
    for (const auto& k : table.keys) {
        if (k.caseInsensitive) {
            continue;
        }
        for (const auto& c : k.components) {
            if (c.field == field) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::string sqlColumnType(const FieldDeclaration& f) {
    // Checked before the kind, so an auto-numbered field is always INT(10) UNSIGNED whatever its
    // kind.
    if (f.autoIncrement) {
        return "INT(10) UNSIGNED";
    }
    switch (f.kind) {
    case FieldKind::CString:
        // The capacity counts the terminating zero: a CSTRING(21) holds 20 characters and becomes
        // VARCHAR(20).
        return "VARCHAR(" + std::to_string(f.capacity - 1) + ")";
    case FieldKind::String:
        return f.capacity <= 255 ? "CHAR(" + std::to_string(f.capacity) + ")"
                                 : "VARCHAR(" + std::to_string(f.capacity) + ")";
    case FieldKind::Long:
        return "INT(11)";
    case FieldKind::ULong:
        return "INT(10) UNSIGNED";
    case FieldKind::Short:
        return "SMALLINT(6)";
    case FieldKind::UShort:
        return "SMALLINT(5) UNSIGNED";
    case FieldKind::Byte:
        return "TINYINT(3) UNSIGNED";
    case FieldKind::Decimal:
        return "DECIMAL(" + std::to_string(f.digits) + "," + std::to_string(f.places) + ")";
    }
    // Reached only for a kind value outside the listed enumerators.
    return "INT(11)";
}

std::string sqlColumnDefinition(const TableDeclaration& table, std::size_t field) {
    const FieldDeclaration& f = table.fields[field];
    std::string s = sqlIdentifier(f.column) + " " + sqlColumnType(f);
    if (isText(f.kind) && inCaseSensitiveKey(table, field)) {
        s += " COLLATE cp1250_bin";
    }
    // Checked before nullWhenZero, so an auto-numbered field is never nullable.
    if (f.autoIncrement) {
        return s + " NOT NULL AUTO_INCREMENT";
    }
    if (f.nullWhenZero) {
        return s + " NULL DEFAULT NULL";
    }
    return s + (isText(f.kind) ? " NOT NULL DEFAULT ''" : " NOT NULL DEFAULT 0");
}

std::string sqlCreateTable(const TableDeclaration& table, std::string_view qualifiedName) {
    std::string s = "CREATE TABLE " + sqlQualifiedName(qualifiedName) + " (\n";
    bool first = true;
    // Prefixes every line after the first with a comma, so the list never gets a leading or
    // trailing comma.
    const auto line = [&](const std::string& text) {
        s += first ? "  " : ",\n  ";
        s += text;
        first = false;
    };
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        if (table.fields[i].count != 1) {
            continue; // arrays live only in native files
        }
        line(sqlColumnDefinition(table, i));
    }
    for (const auto& extra : table.sqlExtraColumns) {
        line(extra);
    }
    bool havePrimary = false;
    for (const auto& k : table.keys) {
        std::string columns;
        for (const auto& c : k.components) {
            if (!columns.empty()) {
                columns += ',';
            }
            columns += sqlIdentifier(table.fields[c.field].column);
            if (c.descending) {
                columns += " DESC";
            }
        }
        // Only the first primary key becomes PRIMARY KEY; any later key marked primary is written
        // as an ordinary or unique key under its bare name.
        if (k.primary && !havePrimary) {
            line("PRIMARY KEY (" + columns + ")");
            havePrimary = true;
        } else {
            line(std::string(k.unique ? "UNIQUE KEY " : "KEY ") + sqlIdentifier(k.bareName()) +
                 " (" + columns + ")");
        }
    }
    s += "\n) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci";
    return s;
}

} // namespace rt::data
