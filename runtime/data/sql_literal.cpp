/*
 * Turns texts into MySQL string literals and backquoted identifiers; serverLiteralEscapes asks the
 * session's sql_mode through a table so the caller can pick which of the two quoting forms
 * sqlStringLiteral writes.
 */
#include "runtime/data/sql_literal.h"

#include "runtime/core/croatian_case.h"
#include "runtime/data/field_access.h"
#include "runtime/data/table.h"

namespace rt::data {

namespace {

// Single quotes with each ' doubled and a backslash passed as it is, used for the QuotesOnly mode
// where the server reads a backslash as an ordinary byte.
std::string quotesOnlyLiteral(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    out += '\'';
    return out;
}

} // namespace

LiteralEscapes serverLiteralEscapes(TableBase& table) {
    if (!table.sql("SELECT @@SESSION.sql_mode") || !table.next()) {
        return LiteralEscapes::Backslash;
    }
    const TableDeclaration& declaration = table.declaration();
    // A table with no declared fields has nowhere to hold the result.
    if (declaration.fields.empty()) {
        return LiteralEscapes::Backslash;
    }
    // The row lands in the record buffer and the first declared field holds the mode, e.g.
    // "STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES", upper-cased so a lower-case mode name still
    // matches.
    const std::string mode = rt::upper(fieldText(declaration.fields.front(), table.recordBytes()));
    return mode.find("NO_BACKSLASH_ESCAPES") != std::string::npos ? LiteralEscapes::QuotesOnly
                                                                  : LiteralEscapes::Backslash;
}

std::string sqlStringLiteral(std::string_view text, LiteralEscapes escapes) {
    if (escapes == LiteralEscapes::QuotesOnly) {
        return quotesOnlyLiteral(text);
    }
    std::string out;
    // Room for the two quotes; escapes grow the string further as needed.
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\'':
            out += "\\'";
            break;
        case '\0':
            out += "\\0";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\x1a':
            out += "\\Z";
            break;
        default:
            out += c;
            break;
        }
    }
    out += '"';
    return out;
}

std::string sqlIdentifier(std::string_view name) {
    std::string out = "`";
    for (const char c : name) {
        if (c == '`') {
            out += "``";
        } else {
            out += c;
        }
    }
    out += '`';
    return out;
}

std::string sqlQualifiedName(std::string_view name) {
    // Only the first dot splits, so "a.b.c" becomes `a`.`b.c`.
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) {
        return sqlIdentifier(name);
    }
    return sqlIdentifier(name.substr(0, dot)) + "." + sqlIdentifier(name.substr(dot + 1));
}

} // namespace rt::data
