#include "runtime/automation/value.h"

#include <gtest/gtest.h>

namespace {

using rt::automation::Value;

// A text read as a number as the desktop's spreadsheet reads an entry: blanks around it, a sign,
// a decimal point or comma, an exponent; anything else makes it no number.
TEST(ValueNumbers, AreReadFromTextsWithEitherDecimalSeparator) {
    const struct {
        const char* text;
        bool isNumber;
        double number;
    } cases[] = {
        {"12", true, 12},      {"  -12,5\t", true, -12.5},
        {"+3.25", true, 3.25}, {".5", true, 0.5},
        {"1e3", true, 1000},   {"1,5E-2", true, 0.015},
        {"2E+2", true, 200},   {"", false, 0},
        {" \t ", false, 0},    {"-", false, 0},
        {",", false, 0},       {"1.2.3", false, 0},
        {"1,2.3", false, 0},   {"1e", false, 0},
        {"1e+", false, 0},     {"12a", false, 0},
        {"1 000", false, 0},   {"e5", false, 0},
        {"--1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        double number = 0;
        EXPECT_EQ(Value::parseNumber(c.text, number), c.isNumber);
        if (c.isNumber) {
            EXPECT_DOUBLE_EQ(number, c.number);
        }
    }
}

} // namespace
