#include "runtime/core/decimal.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

namespace {

__extension__ typedef __int128 Wide;

// 10 to the power of a number of places (0 to 4 occur: the places of a product).
constexpr std::int64_t factorOf(int places) {
    std::int64_t factor = 1;
    for (int i = 0; i < places; ++i) {
        factor *= 10;
    }
    return factor;
}

void checkScale(int scale) {
    if (scale != 0 && scale != 2) {
        throw std::invalid_argument("a decimal has 0 or 2 places");
    }
}

// n / d with halves rounded away from zero; d > 0.
constexpr Wide divideRounded(Wide n, Wide d) {
    Wide quotient = n / d;
    const Wide remainder = n % d;
    const Wide twiceRest = remainder < 0 ? -2 * remainder : 2 * remainder;
    if (twiceRest >= d) {
        quotient += n < 0 ? -1 : 1;
    }
    return quotient;
}

std::int64_t checkedUnits(Wide units) {
    if (units >= Decimal::Limit || units <= -Decimal::Limit) {
        throw std::overflow_error("decimal of more than 17 digits");
    }
    return static_cast<std::int64_t>(units);
}

// `units` at `from` places taken to `to` places.
Wide rescale(Wide units, int from, int to) {
    if (to > from) {
        return units * factorOf(to) / factorOf(from);
    }
    if (to < from) {
        return divideRounded(units, factorOf(from) / factorOf(to));
    }
    return units;
}

bool isBlank(char c) {
    return c == ' ';
}

// The text without the blanks around it.
std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes a sign off the front of `text`; true for "-".
bool takeSign(std::string_view& text) {
    if (text.empty() || (text.front() != '-' && text.front() != '+')) {
        return false;
    }
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

// The digits of a number as they are read: the whole part, and the first three decimals for
// the rounding to two.
struct NumberDigits {
    Wide whole = 0;
    Wide fraction = 0;
    int wholeDigits = 0; // without leading zeros
    int fractionDigits = 0;
    bool point = false;
    bool anyDigit = false;

    // One character of the number; false for one that no number holds (a second point too),
    // or for a whole part longer than a decimal holds.
    bool take(char c) {
        if (c == '.' && !point) {
            point = true;
            return true;
        }
        if (c < '0' || c > '9') {
            return false;
        }
        anyDigit = true;
        return point ? takeDecimal(c) : takeWhole(c);
    }

    bool takeWhole(char c) {
        if (whole != 0 || c != '0') {
            ++wholeDigits;
        }
        if (wholeDigits > Decimal::MaxDigits) {
            return false;
        }
        whole = whole * 10 + (c - '0');
        return true;
    }

    bool takeDecimal(char c) {
        if (fractionDigits < 3) {
            fraction = fraction * 10 + (c - '0');
            ++fractionDigits;
        }
        return true;
    }

    // The number in hundredths. The third decimal alone decides the rounding to two: from
    // x.xx5 on it is at least the half, below it less whatever follows.
    Wide hundredths() const {
        const Wide thousandths = whole * 1000 + fraction * factorOf(3 - fractionDigits);
        return thousandths / 10 + (thousandths % 10 >= 5 ? 1 : 0);
    }
};

} // namespace

Decimal::Decimal(std::int64_t whole) : units_(checkedUnits(whole)) {}

Decimal Decimal::fromUnits(std::int64_t units, int scale) {
    checkScale(scale);
    Decimal result;
    result.units_ = checkedUnits(units);
    result.scale_ = scale;
    return result;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    std::string_view body = withoutBlanks(text);
    const bool negative = takeSign(body);
    NumberDigits digits;
    for (const char c : body) {
        if (!digits.take(c)) {
            return std::nullopt;
        }
    }
    if (!digits.anyDigit) {
        return std::nullopt;
    }
    const Wide units = digits.point ? digits.hundredths() : digits.whole;
    if (units >= Limit) {
        return std::nullopt;
    }
    return Decimal::fromUnits(static_cast<std::int64_t>(negative ? -units : units),
                              digits.point ? 2 : 0);
}

Decimal Decimal::rescaled(int scale) const {
    checkScale(scale);
    return fromUnits(checkedUnits(rescale(units_, scale_, scale)), scale);
}

std::int64_t Decimal::truncatedToInt64() const noexcept {
    return units_ / factorOf(scale_);
}

std::int64_t Decimal::roundedToInt64() const noexcept {
    return static_cast<std::int64_t>(divideRounded(units_, factorOf(scale_)));
}

std::int64_t Decimal::toInt64() const {
    if (units_ % factorOf(scale_) != 0) {
        throw std::domain_error("decimal with a fraction taken as a whole number");
    }
    return truncatedToInt64();
}

std::string Decimal::toString() const {
    const bool negative = units_ < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-units_) : static_cast<std::uint64_t>(units_);
    std::string digits = std::to_string(magnitude);
    if (scale_ == 2) {
        if (digits.size() < 3) {
            digits.insert(0, 3 - digits.size(), '0');
        }
        digits.insert(digits.size() - 2, 1, '.');
    }
    return negative ? "-" + digits : digits;
}

Decimal Decimal::operator-() const {
    return fromUnits(-units_, scale_);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.scale_, b.scale_);
    const Wide sum = rescale(a.units_, a.scale_, scale) + rescale(b.units_, b.scale_, scale);
    return Decimal::fromUnits(checkedUnits(sum), scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.scale_, b.scale_);
    const Wide exact = static_cast<Wide>(a.units_) * b.units_; // at scale a + b
    return Decimal::fromUnits(checkedUnits(rescale(exact, a.scale_ + b.scale_, scale)), scale);
}

bool operator==(const Decimal& a, const Decimal& b) noexcept {
    return (a <=> b) == 0;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
    const Wide left = static_cast<Wide>(a.units_) * factorOf(b.scale_);
    const Wide right = static_cast<Wide>(b.units_) * factorOf(a.scale_);
    return left < right
               ? std::strong_ordering::less
               : (left > right ? std::strong_ordering::greater : std::strong_ordering::equal);
}

std::optional<Decimal> divide(const Decimal& a, const Decimal& b, int scale) {
    checkScale(scale);
    if (b.isZero()) {
        return std::nullopt;
    }
    // a / b = (ua / 10^sa) / (ub / 10^sb); times 10^scale gives the result's units.
    Wide numerator = static_cast<Wide>(a.units()) * factorOf(b.scale()) * factorOf(scale);
    Wide denominator = static_cast<Wide>(b.units()) * factorOf(a.scale());
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return Decimal::fromUnits(checkedUnits(divideRounded(numerator, denominator)), scale);
}

Decimal numberFromText(std::string_view text) {
    return Decimal::parse(text).value_or(Decimal{});
}

} // namespace rt
