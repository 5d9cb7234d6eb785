#pragma once

// The parts of a text written as a decimal number, which a spreadsheet's rules for what turns
// a cell's text into a number look at: a sign, digits, a point and decimals, an exponent.

#include <cstddef>
#include <string_view>

namespace rt::automation {

struct NumberShape {
    char sign = 0;            // '-', '+', or 0 for none
    std::size_t digits = 0;   // before the point
    std::size_t decimals = 0; // after it
    bool point = false;       // a decimal point
    bool leadingZero = false; // a zero before further digits ("0123": an OIB, a postal code)
    bool exponent = false;    // an exponent with its digits ("e5", "E-3")
    bool complete = false;    // the text holds nothing else

    std::size_t allDigits() const { return digits + decimals; }
};

// Reads the text from its start as far as it keeps the shape of a number.
NumberShape numberShape(std::string_view text);

} // namespace rt::automation
