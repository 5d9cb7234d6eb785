#pragma once

// An SQL statement that the program builds from fixed texts and values: each value is bound
// as a parameter at a "?" of the text, so that no value can change what the statement does.
// For messages and for the window that shows a statement, shown() writes the values in.
//
//     BoundStatement s;
//     s << "select n.nazivnaselja from naselja n where n.sifrazupanije=" << Value(zupanija);
//     QXREPORT.sql(s.text(), s.parameters(), s.shown());

#include "runtime/data/expression.h"
#include "runtime/data/sql_literal.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt::data {

class BoundStatement {
public:
    BoundStatement() = default;
    explicit BoundStatement(std::string_view text) : text_(text) {}

    // Fixed SQL text of the program's own.
    BoundStatement& operator<<(std::string_view text) {
        text_ += text;
        return *this;
    }
    // A value: a "?" in the text and the value among the parameters.
    BoundStatement& operator<<(const Value& value) {
        text_ += '?';
        parameters_.push_back(value);
        return *this;
    }

    const std::string& text() const noexcept { return text_; }
    const std::vector<Value>& parameters() const noexcept { return parameters_; }

    // The text with every parameter written in its place: numbers as decimal digits, texts
    // as MySQL literals in single quotes, written for the server's escaping mode.
    std::string shown(LiteralEscapes escapes = LiteralEscapes::Backslash) const;

private:
    std::string text_;
    std::vector<Value> parameters_;
};

// "text" as a MySQL literal in single quotes that no byte of it can end.
std::string sqlSingleQuoted(std::string_view text,
                            LiteralEscapes escapes = LiteralEscapes::Backslash);

} // namespace rt::data
