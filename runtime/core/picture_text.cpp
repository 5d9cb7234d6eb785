/*
 * Formats and reads values under pattern pictures and fits text to a field width. formatPattern
 * rounds the magnitude to a whole number and lays its digits right-aligned into the pattern's "#"
 * and "<" places, copying the other characters. readPattern collects the typed digits back into a
 * Decimal.
 */
#include "runtime/core/picture_detail.h"

#include <algorithm>

namespace rt::picture_detail {

std::string fitted(std::string_view text, int width) {
    // The text is cut first and then padded: "abc" at width 5 gives "abc  ", "abcdef" at width 4
    // gives "abcd".
    std::string result(text.substr(0, static_cast<std::size_t>(width)));
    result.resize(static_cast<std::size_t>(width), ' ');
    return result;
}

std::string formatPattern(const Magnitude& value, const PatternPicture& picture) {
    // Only the whole part is used; the magnitude's sign is not.
    const Rounded whole = roundTo(value, 0);
    if (picture.blankWhenZero && whole.whole == "0") {
        return blanks(static_cast<int>(picture.pattern.size()));
    }
    const auto places = static_cast<std::size_t>(
        std::count_if(picture.pattern.begin(), picture.pattern.end(), isDigitPlace));
    if (whole.whole.size() > places) {
        return overflow(static_cast<int>(picture.pattern.size()));
    }
    // Pattern "##-<<<" with 42: five places give "00042", and "#" shows zeros while "<" shows
    // blanks until the first nonzero digit, so the result is "00- 42".
    const std::string digits = std::string(places - whole.whole.size(), '0') + whole.whole;
    std::string result;
    std::size_t next = 0;
    bool significant = false;
    for (const char c : picture.pattern) {
        if (!isDigitPlace(c)) {
            result += c;
            continue;
        }
        const char digit = digits[next++];
        significant = significant || digit != '0';
        result += c == '<' && !significant ? ' ' : digit;
    }
    return result;
}

std::optional<Decimal> readPattern(std::string_view shown, const PatternPicture& picture) {
    if (trimBlanks(shown).empty()) {
        return Decimal{};
    }
    const std::string& pattern = picture.pattern;
    std::string digits;
    // Text as long as the pattern is read by position, where only digit places count and a blank
    // there is skipped. Other text keeps its digits in order, allowing blanks and any character of
    // the pattern, but no more digits than places.
    if (shown.size() == pattern.size()) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!isDigitPlace(pattern[i])) {
                continue;
            }
            if (isDigit(shown[i])) {
                digits += shown[i];
            } else if (shown[i] != ' ') {
                return std::nullopt;
            }
        }
    } else {
        for (const char c : shown) {
            if (isDigit(c)) {
                digits += c;
            } else if (c != ' ' && pattern.find(c) == std::string::npos) {
                return std::nullopt;
            }
        }
        const auto places =
            static_cast<std::size_t>(std::count_if(pattern.begin(), pattern.end(), isDigitPlace));
        if (digits.size() > places) {
            return std::nullopt;
        }
    }
    if (digits.empty()) {
        return Decimal{};
    }
    return Decimal::parse(digits);
}

} // namespace rt::picture_detail
