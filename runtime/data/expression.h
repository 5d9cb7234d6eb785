// Filter and order expressions of views: parsing, evaluation in memory, translation to SQL.
//
// The language is the one the system writes its view filters and order texts in:
//   names        DA:Prezime, Loc:Godina, Glo:IdAkcije (case-insensitive)
//   literals     12, 3.5, 'text' (an apostrophe inside is doubled: 'O''Brien')
//   operators    + - * / (numbers), & (text concatenation), = <> ~= < > <= >=,
//                NOT (also ~), AND, OR; parentheses
//   functions    UPPER(s), LOWER(s), SUB(s, start, length), INSTRING(needle, s, step, start),
//                LEN(s), CLIP(s)
// Order texts are comma-separated terms, each an expression with an optional leading '+'
// (ascending) or '-' (descending): "+UPPER(ZUP:Naziv),-DA:ID".
//
// Names are resolved by a Binder: the fields of the view's table become field references;
// every other name (a variable, a field of another table's buffer) becomes a bound value
// read when the view opens, so it reaches SQL as a bound parameter and never as text.
#pragma once

#include "runtime/data/declaration.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt::data {

// An exact number: units * 10^-scale.
struct Number {
    std::int64_t units = 0;
    std::uint8_t scale = 0;
};

// A value in an expression: a number or a text (cp1250 bytes).
class Value {
public:
    Value() : v_(Number{}) {}
    Value(Number n) : v_(n) {}
    Value(std::int64_t n) : v_(Number{n, 0}) {}
    Value(std::string s) : v_(std::move(s)) {}

    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isNumber() const { return !isText(); }
    // Text of a number is its decimal form ("12", "-3.50" keeps its scale: "-3.50").
    std::string text() const;
    // Number of a text: its leading decimal number (blank or non-numeric gives 0).
    Number number() const;
    bool truth() const; // non-zero number, or non-blank text

private:
    std::variant<Number, std::string> v_;
};

// Compares two values: numerically when both are numbers (or one is a number and the
// other a numeric text), else as texts without trailing blanks, byte by byte (case matters;
// use UPPER in the expression to ignore case). Returns <0, 0, >0.
int compareValues(const Value& a, const Value& b);

struct Expression; // node
using ExpressionPtr = std::shared_ptr<const Expression>;

struct Expression {
    enum class Kind : std::uint8_t { Literal, Field, Bound, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    Value literal;                // Literal
    std::size_t field = 0;        // Field: index into the table's fields
    std::string name;             // Field and Bound: the name as written; Call: function
    std::function<Value()> bound; // Bound: reads the variable's current value
    std::string op;               // Unary: "-", "NOT"; Binary: "+", "=", "AND", ...
    std::vector<ExpressionPtr> args;
};

// Resolves names met in an expression.
class Binder {
public:
    explicit Binder(const TableDeclaration* table = nullptr) : table_(table) {}

    // Makes a variable known by name ("Loc:Godina"); the getter is called at evaluation.
    Binder& bind(std::string_view name, std::function<Value()> getter);
    Binder& bind(std::string_view name, const std::int32_t& variable);
    Binder& bind(std::string_view name, const std::uint32_t& variable);
    Binder& bind(std::string_view name, const std::uint16_t& variable);
    // A text variable as bytes with its capacity (blank-padded or zero-terminated).
    Binder& bindText(std::string_view name, const char* data, std::size_t capacity);
    // All fields of another table's record buffer, by their names ("DA:ID" as seen by an
    // EVIDENCIJA view); `record` returns the buffer of the calling thread at evaluation.
    Binder& bindRecord(const TableDeclaration& table, std::function<const std::byte*()> record);

    const TableDeclaration* table() const { return table_; }
    // Resolves one name: a field of the view's table, or a bound variable.
    std::optional<ExpressionPtr> resolve(std::string_view name) const;

private:
    const TableDeclaration* table_;
    struct Binding {
        std::string name;
        std::function<Value()> getter;
    };
    std::vector<Binding> bindings_;
};

// Thrown for a syntax error or an unknown name; what() describes it.
class ExpressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

ExpressionPtr parseExpression(std::string_view text, const Binder& binder);

struct OrderTerm {
    ExpressionPtr expression;
    bool descending = false;
};
std::vector<OrderTerm> parseOrder(std::string_view text, const Binder& binder);
// The order of a key, as terms over its fields (UPPER for text components of a
// case-insensitive key).
std::vector<OrderTerm> keyOrder(const TableDeclaration& table, const KeyDeclaration& key);

// Evaluates over a record of the table the expression was bound to.
Value evaluate(const Expression& e, const TableDeclaration& table, const std::byte* record);

// Reads one field (element 0) of a record as a value: texts without trailing blanks for
// STRING, up to the zero for CSTRING; numbers exact.
Value fieldValue(const TableDeclaration& table, std::size_t field, const std::byte* record);
// The same as a value written to an SQL column: texts without trailing blanks (columnText).
Value columnValue(const TableDeclaration& table, std::size_t field, const std::byte* record);

// SQL translation: the text with '?' placeholders and the values to bind, in order.
struct SqlFragment {
    std::string text;
    std::vector<Value> parameters; // evaluated when translated (the view's open)
};
// `column` gives the SQL text of a field reference (normally its quoted column name).
SqlFragment toSql(const Expression& e, const std::function<std::string(std::size_t)>& column);

} // namespace rt::data
