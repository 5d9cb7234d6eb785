/*
 * Converts values between the forms a program sends and the forms a server needs. Answers give
 * truths as -1 and 0 and numbers with a decimal comma, while reading accepts a point or a comma,
 * so a number's answer text parses back to a number. An array takes part in every conversion as
 * its first value, or as an empty value when it has none.
 */
#include "runtime/automation/value.h"

#include "runtime/automation/dispatch.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rt::automation {

std::string Value::numberText(double number) {
    // NaN and infinities answer as "0".
    if (std::isnan(number) || std::isinf(number)) {
        return "0";
    }
    // Whole numbers below 1e15 in size print as integers through long long, e.g. 42.0 gives "42";
    // the rest use %.15g with the point made a comma, e.g. 0.5 gives "0,5".
    if (number == std::floor(number) && std::fabs(number) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(number));
        return buffer;
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", number);
    std::string text = buffer;
    for (char& c : text) {
        if (c == '.') {
            c = ',';
        }
    }
    return text;
}

namespace {

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string withoutBlanksAround(const std::string& text) {
    // Trims only spaces and tabs, not other whitespace.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlankOrTab(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlankOrTab(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Reads the digits from `i` on, with one decimal point or comma among them (made a point for
// strtod); the count of the digits read.
std::size_t readDigits(std::string& work, std::size_t& i) {
    std::size_t digits = 0;
    bool separator = false;
    for (; i < work.size(); ++i) {
        const char c = work[i];
        if (isDecimalDigit(c)) {
            ++digits;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
            work[i] = '.';
        } else {
            break;
        }
    }
    return digits;
}

// Reads an exponent at `i`, if one stands there; false for an "e" without digits after it.
bool readExponent(const std::string& work, std::size_t& i) {
    if (i >= work.size() || (work[i] != 'e' && work[i] != 'E')) {
        return true;
    }
    std::size_t j = i + 1;
    if (j < work.size() && (work[j] == '+' || work[j] == '-')) {
        ++j;
    }
    const std::size_t firstDigit = j;
    while (j < work.size() && isDecimalDigit(work[j])) {
        ++j;
    }
    // i moves past the exponent even when it has no digits; the false answer then makes the caller
    // refuse the text.
    i = j;
    return j != firstDigit;
}

} // namespace

bool Value::parseNumber(const std::string& text, double& number) {
    // The text is copied so readDigits can turn a comma into a point: " -1,5e3 " is trimmed, its
    // comma becomes a point, and strtod gives -1500.
    std::string work = withoutBlanksAround(text);
    std::size_t i = 0;
    if (i < work.size() && (work[i] == '+' || work[i] == '-')) {
        ++i;
    }
    // The whole trimmed text must be consumed: a sign alone, an exponent without digits or any
    // trailing character fails.
    if (readDigits(work, i) == 0 || !readExponent(work, i) || i != work.size()) {
        return false;
    }
    number = std::strtod(work.c_str(), nullptr);
    return true;
}

const ValueArray* Value::array() const {
    const auto* array = std::get_if<std::shared_ptr<const ValueArray>>(&storage_);
    return array != nullptr ? array->get() : nullptr;
}

const Value& Value::scalar() const {
    // A static empty value answers for an empty array, so a reference can always be returned.
    static const Value none;
    if (const ValueArray* values = array()) {
        return values->values.empty() ? none : values->values.front();
    }
    return *this;
}

std::string Value::answerText() const {
    if (isArray()) {
        return scalar().answerText();
    }
    if (const auto* truth = std::get_if<bool>(&storage_)) {
        return *truth ? "-1" : "0";
    }
    if (const auto* number = std::get_if<double>(&storage_)) {
        return numberText(*number);
    }
    if (const auto* text = std::get_if<std::string>(&storage_)) {
        return *text;
    }
    // Empty and missing values answer as an empty text; toText throws for objects before reaching
    // this.
    return {};
}

double Value::toNumber() const {
    if (isArray()) {
        return scalar().toNumber();
    }
    if (const auto* truth = std::get_if<bool>(&storage_)) {
        return *truth ? -1.0 : 0.0;
    }
    if (const auto* number = std::get_if<double>(&storage_)) {
        return *number;
    }
    if (const auto* text = std::get_if<std::string>(&storage_)) {
        double number = 0;
        // A text of spaces only, including the empty text, gives 0.
        if (text->find_first_not_of(' ') == std::string::npos) {
            return 0;
        }
        if (parseNumber(*text, number)) {
            return number;
        }
        // True and False in any case convert to -1 and 0.
        if (equalsIgnoringCase(*text, "true")) {
            return -1;
        }
        if (equalsIgnoringCase(*text, "false")) {
            return 0;
        }
        throw AutomationError("Type mismatch: \"" + *text + "\" is not a number");
    }
    if (isObject()) {
        throw AutomationError("Type mismatch: an object is not a number");
    }
    // Empty and missing values give 0.
    return 0;
}

long long Value::toInteger() const {
    // Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return std::llround(toNumber());
}

bool Value::toBool() const {
    // Any non-zero number, a fraction such as 0.1 included, is true.
    return toNumber() != 0;
}

std::string Value::toText() const {
    if (isArray()) {
        return scalar().toText();
    }
    if (isObject()) {
        throw AutomationError("Type mismatch: an object is not a text");
    }
    return answerText();
}

DispatchPtr Value::toObject() const {
    // Only an object, or an array whose first value is one, converts; anything else throws.
    if (isArray()) {
        return scalar().toObject();
    }
    if (const auto* object = std::get_if<DispatchPtr>(&storage_)) {
        return *object;
    }
    throw AutomationError("Object required");
}

} // namespace rt::automation
