/*
 * Small helpers shared by the picture code: byte tests for digits and letters, blank trimming and
 * padding, and the digit-string arithmetic that formatting rests on. A value becomes a Magnitude,
 * which is a sign, unscaled decimal digits and a scale. roundTo then extends or cuts that
 * Magnitude to a number of places and returns whole and fraction strings. For reading, tokensOf
 * splits a typed text into runs of digits and letters, and numberOf turns a digit run into an int.
 */
#include "runtime/core/picture_detail.h"

#include <algorithm>

namespace rt::picture_detail {

namespace {

// Adds one to a string of decimal digits.
void incrementDigits(std::string& digits) {
    // Walks from the last digit: each 9 becomes 0 and carries, and the first other digit takes the
    // carry and stops. "1299" becomes "1300"; "999" turns into "000" and the loop ends, so a 1 is
    // put in front for "1000".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Any byte from 0x80 up counts as a letter, so accented letters of a single-byte code page stay
// inside a month-name token.
bool isLetterByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || byte >= 0x80;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// A negative count gives an empty string instead of a huge size.
std::string blanks(int count) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

bool isDigitPlace(char c) {
    return c == '#' || c == '<';
}

std::string overflow(int width) {
    return std::string(static_cast<std::size_t>(width), '#');
}

// This only pads: a number already wider than places keeps all its digits, so 2024 with places 2
// stays "2024".
std::string zeroPadded(int value, int places) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < places) {
        digits.insert(0, static_cast<std::size_t>(places) - digits.size(), '0');
    }
    return digits;
}

std::string blankPadded(int value, int places) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < places) {
        digits.insert(0, static_cast<std::size_t>(places) - digits.size(), ' ');
    }
    return digits;
}

bool Magnitude::isZero() const {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

Magnitude magnitudeOf(long long value) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the smallest long long exact, where negating the
    // signed value would overflow.
    const auto magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                    : static_cast<unsigned long long>(value);
    return {negative, std::to_string(magnitude), 0};
}

Magnitude magnitudeOf(const Decimal& value) {
    // The unscaled units give the digits and the scale tells how many are decimals: units 12345 at
    // scale 1 give digits "12345", which stand for 1234.5.
    Magnitude result = magnitudeOf(static_cast<long long>(value.units()));
    result.scale = value.scale();
    return result;
}

Rounded roundTo(const Magnitude& value, int places) {
    std::string digits = value.digits;
    const auto scale = static_cast<std::size_t>(value.scale);
    // Leading zeros are added until there is at least one digit before the decimals, so units 5 at
    // scale 2 become "005", read as 0.05.
    if (digits.size() < scale + 1) {
        digits.insert(0, scale + 1 - digits.size(), '0');
    }
    const auto wanted = static_cast<std::size_t>(places);
    // More places than the scale just appends zeros. Fewer places drop the surplus decimals and
    // round up when the first dropped digit is 5 or more; the sign sits apart, so this is half
    // away from zero. "12345" at scale 1 gives "123450" for 2 places, and for 0 places drops the 5
    // and increments to "1235".
    if (wanted >= scale) {
        digits.append(wanted - scale, '0');
    } else {
        const bool up = digits[digits.size() - scale + wanted] >= '5';
        digits.resize(digits.size() - scale + wanted);
        if (up) {
            incrementDigits(digits);
        }
    }
    Rounded result;
    result.fraction = digits.substr(digits.size() - wanted);
    result.whole = digits.substr(0, digits.size() - wanted);
    // Leading zeros of the whole part are dropped, leaving "0" when nothing else remains: "005" at
    // scale 2 and 2 places gives whole "0" and fraction "05".
    const std::size_t firstSignificant = result.whole.find_first_not_of('0');
    result.whole =
        firstSignificant == std::string::npos ? "0" : result.whole.substr(firstSignificant);
    return result;
}

// Splits the text into maximal runs of digits or of letter bytes. Any other character ends a run
// and is dropped, and a switch between digit and letter starts a new run, so "15.Mar2024" gives
// "15", "Mar" and "2024".
std::vector<Token> tokensOf(std::string_view text) {
    std::vector<Token> tokens;
    bool inToken = false;
    for (const char c : text) {
        const bool digit = isDigit(c);
        if (!digit && !isLetterByte(c)) {
            inToken = false;
            continue;
        }
        if (!inToken || tokens.back().digits != digit) {
            tokens.push_back({"", digit});
            inToken = true;
        }
        tokens.back().text += c;
    }
    return tokens;
}

std::optional<int> numberOf(const Token& token, std::size_t maxDigits) {
    // Letter tokens and runs longer than maxDigits are refused. Leading zeros are allowed, so
    // "0005" reads as 5 when four digits are allowed.
    if (!token.digits || token.text.size() > maxDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : token.text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace rt::picture_detail
