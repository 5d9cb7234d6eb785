// SQL text with its bound parameters, built left to right, and the terms of a cursor's order.
#pragma once

#include "runtime/data/expression.h"
#include "runtime/data/odbc/parameters.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt::data::odbc {

inline std::int64_t integerOf(std::string_view text) {
    std::int64_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The text width of a column selected after a table's row (a flag or a count).
constexpr std::size_t tailWidth = 20;

// SQL text with its parameters, built left to right.
struct SqlText {
    std::string text;
    std::vector<Parameter> params;

    SqlText& operator<<(std::string_view s) {
        text += s;
        return *this;
    }
    void value(const Value& v) {
        text += '?';
        params.push_back(parameterOfValue(v));
    }
    void append(const SqlText& other) {
        text += other.text;
        params.insert(params.end(), other.params.begin(), other.params.end());
    }
};

// One term of a cursor's order: its SQL, its direction and the expression whose value
// over a row is compared with it.
struct Term {
    SqlText sql;
    bool descending = false;
    ExpressionPtr expression;
};

} // namespace rt::data::odbc
