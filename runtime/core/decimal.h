#pragma once

// Exact decimal numbers for the decimal fields of records: up to 17 digits with 0 or 2
// decimal places, held as a scaled 64-bit integer (12.50 is 1250 at scale 2). No binary
// floating point is involved anywhere.
//
// Arithmetic gives the larger scale of its operands; a product is rounded half away from
// zero to that scale (1.25 * 0.50 is 0.63 at scale 2). A result of more than 17 digits
// throws std::overflow_error. Values compare by their value, whatever their scales
// (2 == 2.00).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Decimal {
public:
    static constexpr int MaxDigits = 17;
    static constexpr std::int64_t Limit = 100'000'000'000'000'000; // 10^17, first value too big

    // 0 at scale 0.
    constexpr Decimal() noexcept = default;

    // A whole number at scale 0; throws std::overflow_error beyond 17 digits.
    Decimal(std::int64_t whole);

    // `units` at `scale` (0 or 2): fromUnits(-305, 2) is -3.05. Throws std::invalid_argument
    // for another scale and std::overflow_error beyond 17 digits.
    static Decimal fromUnits(std::int64_t units, int scale);

    // A number written as text: optional blanks, an optional sign, digits with at most one
    // decimal point (at least one digit), optional blanks ("12.50", "-3", " +.5 "). Without
    // a point the scale is 0, with one it is 2; further decimals are rounded half away
    // from zero. Anything else, or more than 17 digits, gives no value.
    static std::optional<Decimal> parse(std::string_view text);

    std::int64_t units() const noexcept { return units_; }
    int scale() const noexcept { return scale_; }

    bool isZero() const noexcept { return units_ == 0; }
    bool isNegative() const noexcept { return units_ < 0; }

    // The same value at another scale (0 or 2), rounded half away from zero when places
    // are dropped (2.50 at scale 0 is 3, -2.50 is -3).
    Decimal rescaled(int scale) const;

    // The whole part, cut towards zero (-2.99 gives -2).
    std::int64_t truncatedToInt64() const noexcept;

    // The nearest whole number, halves away from zero (2.50 gives 3, -2.50 gives -3).
    std::int64_t roundedToInt64() const noexcept;

    // The value as a whole number; throws std::domain_error when it has a fraction.
    std::int64_t toInt64() const;

    // Digits with "-" when negative and, at scale 2, a point and two decimals:
    // "1234", "-3", "12.50", "-0.05".
    std::string toString() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

    friend bool operator==(const Decimal& a, const Decimal& b) noexcept;
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept;

private:
    std::int64_t units_ = 0;
    std::int32_t scale_ = 0;
};

// a / b at `scale` (0 or 2), rounded half away from zero; no value when b is 0.
std::optional<Decimal> divide(const Decimal& a, const Decimal& b, int scale);

// The number that a text stands for, as the runtime converts a text where a number is
// wanted: a text that Decimal::parse takes gives its value, any other text (empty, blank,
// "12a", too many digits) counts as 0.
Decimal numberFromText(std::string_view text);

} // namespace rt
