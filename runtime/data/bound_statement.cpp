/*
 * Writes a bound statement out as readable SQL by replacing each "?" in turn with its parameter:
 * texts as single-quoted literals, other values as their text.
 */
#include "runtime/data/bound_statement.h"

#include "runtime/data/sql_literal.h"

namespace rt::data {

std::string sqlSingleQuoted(std::string_view text, LiteralEscapes escapes) {
    if (escapes == LiteralEscapes::QuotesOnly) {
        return sqlStringLiteral(text, escapes); // single quotes already
    }
    // The double-quoted literal escapes both quotes; only its delimiters change.
    std::string literal = sqlStringLiteral(text);
    literal.front() = '\'';
    literal.back() = '\'';
    return literal;
}

std::string BoundStatement::shown(LiteralEscapes escapes) const {
    std::string out;
    out.reserve(text_.size() + parameters_.size() * 8);
    std::size_t next = 0;
    for (const char c : text_) {
        // Every "?" in the text takes the next parameter, including one inside fixed text; a "?"
        // beyond the last parameter is copied unchanged.
        if (c == '?' && next < parameters_.size()) {
            const Value& v = parameters_[next++];
            out += v.isText() ? sqlSingleQuoted(v.text(), escapes) : v.text();
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace rt::data
