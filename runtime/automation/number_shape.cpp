/*
 * Scans a text from its start for an optional sign, integer digits, an optional point with
 * decimals and an optional exponent, and fills a NumberShape; complete tells whether the scan
 * reached the end of the text.
 */
#include "runtime/automation/number_shape.h"

namespace rt::automation {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t digitsFrom(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i - start;
}

} // namespace

NumberShape numberShape(std::string_view text) {
    NumberShape shape;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        shape.sign = text[i++];
    }
    const std::size_t start = i;
    shape.digits = digitsFrom(text, i);
    // Only a zero followed by more integer digits counts here: "05" sets it, while "0" and "0.5"
    // do not.
    shape.leadingZero = shape.digits > 1 && text[start] == '0';
    if (i < text.size() && text[i] == '.') {
        ++i;
        shape.point = true;
        shape.decimals = digitsFrom(text, i);
    }
    // An exponent needs digits before it and at least one digit after its sign; for "1e" or "1e+",
    // i stays at the 'e', so complete is false.
    if (shape.allDigits() > 0 && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
            ++j;
        }
        if (digitsFrom(text, j) > 0) {
            shape.exponent = true;
            i = j;
        }
    }
    shape.complete = i == text.size();
    return shape;
}

} // namespace rt::automation
