#pragma once

// A value that travels between a program and an automation server: the argument of a method
// or property, the value written to a property, or the answer of a read. Texts are
// Windows-1250 bytes, as everywhere in the program.

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace rt::automation {

class Dispatch;
using DispatchPtr = std::shared_ptr<Dispatch>;
struct ValueArray;

// A command that a server cannot carry out. The message names what went wrong.
class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An argument place left empty in a command ("Foo(1,,3)").
struct Missing {
    friend bool operator==(Missing, Missing) = default;
};

class Value {
public:
    Value() = default;
    Value(Missing missing) : storage_(missing) {}
    Value(bool truth) : storage_(truth) {}
    Value(int number) : storage_(static_cast<double>(number)) {}
    Value(long number) : storage_(static_cast<double>(number)) {}
    Value(long long number) : storage_(static_cast<double>(number)) {}
    Value(double number) : storage_(number) {}
    Value(std::string text) : storage_(std::move(text)) {}
    Value(const char* text) : storage_(std::string(text)) {}
    Value(DispatchPtr object) : storage_(std::move(object)) {}
    Value(std::shared_ptr<const ValueArray> array) : storage_(std::move(array)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(storage_); }
    bool isMissing() const { return std::holds_alternative<Missing>(storage_); }
    bool isBool() const { return std::holds_alternative<bool>(storage_); }
    bool isNumber() const { return std::holds_alternative<double>(storage_); }
    bool isText() const { return std::holds_alternative<std::string>(storage_); }
    bool isObject() const { return std::holds_alternative<DispatchPtr>(storage_); }
    bool isArray() const {
        return std::holds_alternative<std::shared_ptr<const ValueArray>>(storage_);
    }

    // The values of an array; nullptr when the value is none.
    const ValueArray* array() const;

    // The answer text of a scalar: a truth as -1 or 0, a number as its decimal text (a
    // decimal comma, as the desktop shows numbers), a text as it is, nothing as "". An array
    // answers, and converts below, as its first value.
    std::string answerText() const;

    // Conversions that a server applies to what it is given; a value that does not convert
    // throws AutomationError. A text converts when it is a number (decimal point or comma),
    // or True / False; an empty place and an empty text give 0.
    double toNumber() const;
    long long toInteger() const;
    bool toBool() const;
    std::string toText() const;
    DispatchPtr toObject() const;

    // The text of a number in answers: whole numbers without a fraction, others with up to
    // 15 significant digits and a decimal comma.
    static std::string numberText(double number);

    // The number a text stands for, if it is one (blanks around it allowed; "." or "," as
    // the decimal separator; an exponent allowed).
    static bool parseNumber(const std::string& text, double& number);

private:
    std::variant<std::monostate, Missing, bool, double, std::string, DispatchPtr,
                 std::shared_ptr<const ValueArray>>
        storage_;

    // The value that stands for this one in a scalar use: the first value of an array.
    const Value& scalar() const;
};

// The values of a block of cells, row by row: what a range of more than one cell reads as.
struct ValueArray {
    int rows = 0;
    int columns = 0;
    std::vector<Value> values; // rows * columns

    const Value& at(int row, int column) const {
        return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(column)];
    }
};

using Args = std::vector<Value>;

} // namespace rt::automation
