#include "runtime/core/picture_detail.h"

namespace rt::picture_detail {

namespace {

std::size_t groupedLength(std::size_t digits, char grouping) {
    return grouping != '\0' && digits > 0 ? digits + (digits - 1) / 3 : digits;
}

std::string grouped(const std::string& digits, char grouping) {
    if (grouping == '\0') {
        return digits;
    }
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            result += grouping;
        }
        result += digits[i];
    }
    return result;
}

} // namespace

std::string formatNumber(const Magnitude& value, const NumberPicture& picture) {
    if (picture.blankWhenZero && value.isZero()) {
        return blanks(picture.width);
    }
    Rounded rounded = roundTo(value, picture.places);
    const bool shownZero =
        rounded.whole == "0" && rounded.fraction.find_first_not_of('0') == std::string::npos;
    const bool negative = value.negative && !shownZero;

    std::string lead;
    std::string trail;
    if (negative) {
        if (picture.leadingSign == '(') {
            lead = "(";
            trail = ")";
        } else if (picture.trailingSign == '-' && picture.leadingSign != '-') {
            trail = "-";
        } else {
            lead = "-";
        }
    } else if (picture.trailingSign != '\0') {
        trail = " ";
    }
    std::string fraction;
    if (picture.places > 0) {
        if (picture.decimalSeparator != '\0') {
            fraction += picture.decimalSeparator;
        }
        fraction += rounded.fraction;
    }
    const std::size_t fixedLength =
        lead.size() + trail.size() + fraction.size() + picture.currency.size();
    const auto width = static_cast<std::size_t>(picture.width);
    if (picture.fill == '0' && fixedLength < width) {
        const std::size_t available = width - fixedLength;
        while (groupedLength(rounded.whole.size() + 1, picture.grouping) <= available) {
            rounded.whole.insert(rounded.whole.begin(), '0');
        }
    }
    const std::string front = picture.currencyInFront ? picture.currency : std::string();
    const std::string back = picture.currencyInFront ? std::string() : picture.currency;
    const bool fixedCurrency = picture.fill != '\0';
    std::string body = lead + (fixedCurrency ? "" : front) +
                       grouped(rounded.whole, picture.grouping) + fraction + back + trail;
    const std::size_t used = body.size() + (fixedCurrency ? front.size() : 0);
    if (used > width) {
        return overflow(picture.width);
    }
    const char padding = picture.fill == '*' ? '*' : ' ';
    return (fixedCurrency ? front : "") + std::string(width - used, padding) + body;
}

std::optional<Decimal> readNumber(std::string_view shown, const NumberPicture& picture) {
    std::string text(shown);
    if (!picture.currency.empty()) {
        const std::size_t at = text.find(picture.currency);
        if (at != std::string::npos) {
            text.erase(at, picture.currency.size());
        }
    }
    const std::string_view trimmed = trimBlanks(text);
    const int scale = picture.places > 0 ? 2 : 0;
    if (trimmed.empty()) {
        return Decimal::fromUnits(0, scale);
    }
    bool negative = false;
    bool point = false;
    std::string cleaned;
    for (const char c : trimmed) {
        // A hyphen that separates groups of digits only stands for the sign before them.
        const bool groupSeparator =
            picture.grouping != '\0' && c == picture.grouping && !(c == '-' && cleaned.empty());
        if (isDigit(c)) {
            cleaned += c;
        } else if (picture.decimalSeparator != '\0' && c == picture.decimalSeparator && !point) {
            point = true;
            cleaned += '.';
        } else if (groupSeparator || c == ' ' || c == '*' || c == ')' || c == '+') {
            continue;
        } else if (c == '-' || c == '(') {
            negative = true;
        } else {
            return std::nullopt;
        }
    }
    if (cleaned.empty() || cleaned == ".") {
        return std::nullopt;
    }
    if (picture.places > 0 && picture.decimalSeparator == '\0') {
        const auto places = static_cast<std::size_t>(picture.places);
        if (cleaned.size() <= places) {
            cleaned.insert(0, places + 1 - cleaned.size(), '0');
        }
        cleaned.insert(cleaned.size() - places, 1, '.');
    }
    const std::optional<Decimal> value = Decimal::parse(cleaned);
    if (!value || (scale == 2 && value->scale() == 0 &&
                   (*value >= Decimal::Limit / 100 || *value <= -(Decimal::Limit / 100)))) {
        return std::nullopt; // no room left for the two places
    }
    const Decimal scaled = value->rescaled(scale);
    return negative ? -scaled : scaled;
}

} // namespace rt::picture_detail
