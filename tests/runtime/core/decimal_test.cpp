/*
 * Tests rt::Decimal, a fixed-point number held as integer units at a scale, 0 or 2 in every case
 * here, with at most 17 digits. The cases cover parsing and rounding of text, formatting, and
 * arithmetic whose result takes the larger scale and rounds half away from zero. They also cover
 * overflow and a bad scale reported as exceptions, division that returns an empty optional on a
 * zero divisor, comparison by value, and conversions. The dec helper throws for a text that does
 * not parse, so a bad literal in a case fails loudly.
 */
#include "runtime/core/decimal.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using rt::Decimal;

// Decimal must stay a plain value that copies bytewise; adding a member with its own copy or
// layout rules fails to compile here.
static_assert(std::is_standard_layout_v<Decimal>);
static_assert(std::is_trivially_copyable_v<Decimal>);

Decimal dec(const char* text) {
    const std::optional<Decimal> value = Decimal::parse(text);
    if (!value) {
        throw std::invalid_argument(text);
    }
    return *value;
}

TEST(DecimalParse, AcceptedTexts) {
    struct Case {
        const char* text;
        std::int64_t units;
        int scale;
    };
    // units is the value times 10 to the scale, so "12.50" is 1250 at scale 2. A text with a
    // decimal point is read at scale 2, so "7." is 700 and " +.5 " is 50. Extra decimals round:
    // "2.675" is 267.5 units, which rounds to 268.
    const Case cases[] = {
        {"12.50", 1250, 2},
        {"-3", -3, 0},
        {"1234567890123456", 1234567890123456, 0},
        {"12345678901234567", 12345678901234567, 0}, // 17 digits
        {"123456789012345.67", 12345678901234567, 2},
        {" +.5 ", 50, 2},
        {"7.", 700, 2},
        {"0", 0, 0},
        {"-0.00", 0, 2},
        {"000000000000000000001", 1, 0}, // leading zeros are no digits of the value
        {"0.005", 1, 2},                 // further decimals round half away from zero
        {"-0.005", -1, 2},
        {"1.2349", 123, 2},
        {"2.675", 268, 2},
        {"1.99999", 200, 2},
    };
    for (const Case& c : cases) {
        const std::optional<Decimal> value = Decimal::parse(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(value->units(), c.units) << c.text;
        EXPECT_EQ(value->scale(), c.scale) << c.text;
    }
}

TEST(DecimalParse, RefusedTexts) {
    // "123456789012345678" has 18 digits. "999999999999999.995" rounds up to 1000000000000000.00,
    // which is also 18 digits. The comma in "1,5" is not read as a decimal point.
    for (const char* text : {"", " ", "-", ".", "+.", "1.2.3", "12a", "1 2", "--1", "1e5", "1,5",
                             "123456789012345678", "999999999999999.995", "0x10"}) {
        EXPECT_FALSE(Decimal::parse(text).has_value()) << '"' << text << '"';
    }
}

TEST(DecimalText, ToString) {
    EXPECT_EQ(Decimal::fromUnits(-5, 2).toString(), "-0.05");
    EXPECT_EQ(Decimal::fromUnits(1250, 2).toString(), "12.50");
    EXPECT_EQ(Decimal::fromUnits(0, 2).toString(), "0.00");
    EXPECT_EQ(Decimal().toString(), "0");
    EXPECT_EQ(Decimal(-1234567890123456).toString(), "-1234567890123456");
    EXPECT_EQ(dec("99999999999999999").toString(), "99999999999999999");
}

TEST(DecimalText, NumberFromTextCountsAnythingElseAsZero) {
    // A text that only starts with a number, such as "12a", counts as 0 rather than 12.
    EXPECT_EQ(rt::numberFromText("  12.5"), dec("12.50"));
    EXPECT_EQ(rt::numberFromText("-7"), Decimal(-7));
    EXPECT_EQ(rt::numberFromText("abc"), Decimal(0));
    EXPECT_EQ(rt::numberFromText(""), Decimal(0));
    EXPECT_EQ(rt::numberFromText("12a"), Decimal(0));
}

TEST(DecimalArithmetic, ResultsAtTheLargerScale) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    };
    // Multiplication keeps the larger scale as well: 12.34 * 10 is 123.40, and 3 * 4 stays 12 at
    // scale 0.
    const Case cases[] = {
        {"12.50", '+', "3", "15.50"},
        {"0.10", '+', "0.20", "0.30"},
        {"0.10", '-', "0.30", "-0.20"},
        {"3", '-', "5", "-2"},
        {"3", '*', "4", "12"},
        {"12.34", '*', "10", "123.40"},
        {"1.25", '*', "0.50", "0.63"}, // 0.625 rounds away from zero
        {"-1.25", '*', "0.50", "-0.63"},
        {"1.24", '*', "0.50", "0.62"},
        {"2.00", '*', "39.37", "78.74"},
        {"-12.70", '*', "39.37", "-500.00"}, // -499.999
        {"99999999999999999", '-', "1", "99999999999999998"},
        {"-99999999999999999", '+', "99999999999999999", "0"},
    };
    for (const Case& c : cases) {
        const Decimal a = dec(c.a);
        const Decimal b = dec(c.b);
        const Decimal result = c.op == '+' ? a + b : (c.op == '-' ? a - b : a * b);
        EXPECT_EQ(result.toString(), c.expected) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(DecimalArithmetic, CompoundAssignmentAndNegation) {
    Decimal total;
    // Ten additions of 0.10 give exactly 1.00 because the units are integers. Then -2.00 * -1.5
    // gives 3.00 at scale 2, since "-1.5" parses at scale 2 too.
    for (int i = 0; i < 10; ++i) {
        total += dec("0.10");
    }
    EXPECT_EQ(total.toString(), "1.00");
    total -= Decimal(3);
    EXPECT_EQ(total.toString(), "-2.00");
    total *= dec("-1.5");
    EXPECT_EQ(total.toString(), "3.00");
    EXPECT_EQ((-total).toString(), "-3.00");
}

TEST(DecimalArithmetic, MoreThan17DigitsOverflow) {
    // 100000000000000000 has 18 digits, one more than a Decimal holds.
    EXPECT_THROW(Decimal(100000000000000000), std::overflow_error);
    EXPECT_THROW(dec("99999999999999999") + Decimal(1), std::overflow_error);
    EXPECT_THROW(dec("-99999999999999999") - Decimal(1), std::overflow_error);
    // 999999999999 squared has 23 digits. Rounding 999999999999999.99 to scale 0 gives
    // 1000000000000000, which times 100 has 18 digits. Rescaling 1000000000000000 to scale 2 gives
    // 100000000000000000 units, which also has 18 digits.
    EXPECT_THROW(dec("999999999999") * dec("999999999999"), std::overflow_error);
    EXPECT_THROW(dec("999999999999999.99").rescaled(0) * Decimal(100), std::overflow_error);
    EXPECT_THROW(dec("1000000000000000").rescaled(2), std::overflow_error);
    EXPECT_THROW(Decimal::fromUnits(1, 3), std::invalid_argument);
}

TEST(DecimalArithmetic, Division) {
    // The third argument is the scale of the quotient, rounded half away from zero: 5 / 2 = 2.5
    // gives 3, and 2 / 3 = 0.666 gives 0.67. A negative sign on either operand makes the result
    // negative.
    EXPECT_EQ(rt::divide(Decimal(10), Decimal(3), 2)->toString(), "3.33");
    EXPECT_EQ(rt::divide(Decimal(2), Decimal(3), 2)->toString(), "0.67");
    EXPECT_EQ(rt::divide(Decimal(-2), Decimal(3), 2)->toString(), "-0.67");
    EXPECT_EQ(rt::divide(Decimal(2), Decimal(-3), 2)->toString(), "-0.67");
    EXPECT_EQ(rt::divide(Decimal(1), dec("0.50"), 0)->toString(), "2");
    EXPECT_EQ(rt::divide(Decimal(5), Decimal(2), 0)->toString(), "3");
    EXPECT_EQ(rt::divide(dec("78.74"), dec("39.37"), 2)->toString(), "2.00");
    EXPECT_FALSE(rt::divide(Decimal(1), dec("0.00"), 2).has_value());
}

TEST(DecimalComparison, ByValueWhateverTheScale) {
    EXPECT_EQ(Decimal(2), dec("2.00"));
    EXPECT_NE(Decimal(2), dec("2.01"));
    EXPECT_LT(dec("1.99"), Decimal(2));
    EXPECT_LT(dec("-0.01"), Decimal(0));
    EXPECT_GT(Decimal(-1), dec("-1.01"));
    std::vector<Decimal> values = {dec("3.5"), Decimal(-2), dec("0.01"), Decimal(3), dec("-2.5")};
    // Sorting orders by value, while toString keeps each value's own scale, so -2 stays "-2"
    // beside "-2.50".
    std::sort(values.begin(), values.end());
    std::vector<std::string> texts;
    for (const Decimal& value : values) {
        texts.push_back(value.toString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"-2.50", "-2", "0.01", "3", "3.50"}));
}

TEST(DecimalConversion, ScalesAndWholeNumbers) {
    // rescaled(0) rounds half away from zero, truncatedToInt64 drops the fraction toward zero, and
    // toInt64 throws domain_error when the fraction is not zero.
    EXPECT_EQ(dec("2.50").rescaled(0), Decimal(3));
    EXPECT_EQ(dec("-2.50").rescaled(0), Decimal(-3));
    EXPECT_EQ(dec("2.49").rescaled(0), Decimal(2));
    EXPECT_EQ(Decimal(7).rescaled(2).toString(), "7.00");
    EXPECT_EQ(dec("-2.99").truncatedToInt64(), -2);
    EXPECT_EQ(dec("-2.50").roundedToInt64(), -3);
    EXPECT_EQ(dec("2.49").roundedToInt64(), 2);
    EXPECT_EQ(dec("3.00").toInt64(), 3);
    EXPECT_EQ(Decimal(12345678901234567).toInt64(), 12345678901234567);
    EXPECT_THROW((void)dec("2.50").toInt64(), std::domain_error);
    EXPECT_TRUE(dec("0.00").isZero());
    EXPECT_TRUE(dec("-0.01").isNegative());
}

} // namespace
