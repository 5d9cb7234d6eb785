#include "runtime/core/picture_detail.h"

#include <algorithm>
#include <vector>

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

namespace {

// The sign of a number around its digits: before them, after them, or a pair of brackets; a
// picture with a sign after the digits keeps a blank there for a number without one.
struct SignAround {
    std::string lead;
    std::string trail;
};

SignAround signAround(bool negative, const NumberPicture& picture) {
    if (!negative) {
        return {"", picture.trailingSign != '\0' ? " " : ""};
    }
    if (picture.leadingSign == '(') {
        return {"(", ")"};
    }
    if (picture.trailingSign == '-' && picture.leadingSign != '-') {
        return {"", "-"};
    }
    return {"-", ""};
}

std::string fractionShown(const Rounded& rounded, const NumberPicture& picture) {
    std::string fraction;
    if (picture.places > 0) {
        if (picture.decimalSeparator != '\0') {
            fraction += picture.decimalSeparator;
        }
        fraction += rounded.fraction;
    }
    return fraction;
}

// A zero-filled picture fills the room the rest leaves with leading zeros, groups and all.
void fillWithZeros(std::string& whole, std::size_t fixedLength, const NumberPicture& picture) {
    const auto width = static_cast<std::size_t>(picture.width);
    if (picture.fill != '0' || fixedLength >= width) {
        return;
    }
    const std::size_t available = width - fixedLength;
    while (groupedLength(whole.size() + 1, picture.grouping) <= available) {
        whole.insert(whole.begin(), '0');
    }
}

} // namespace

std::string formatNumber(const Magnitude& value, const NumberPicture& picture) {
    if (picture.blankWhenZero && value.isZero()) {
        return blanks(picture.width);
    }
    Rounded rounded = roundTo(value, picture.places);
    const bool shownZero =
        rounded.whole == "0" && rounded.fraction.find_first_not_of('0') == std::string::npos;
    const auto [lead, trail] = signAround(value.negative && !shownZero, picture);
    const std::string fraction = fractionShown(rounded, picture);
    fillWithZeros(rounded.whole,
                  lead.size() + trail.size() + fraction.size() + picture.currency.size(), picture);
    const auto width = static_cast<std::size_t>(picture.width);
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

namespace {

std::string withoutCurrency(std::string_view shown, const NumberPicture& picture) {
    std::string text(shown);
    if (!picture.currency.empty()) {
        const std::size_t at = text.find(picture.currency);
        if (at != std::string::npos) {
            text.erase(at, picture.currency.size());
        }
    }
    return text;
}

bool isSign(char c) {
    return c == '-' || c == '(' || c == ')';
}

// A sign with digits on both sides of it ("01234-567896"), which no number has: a hyphen
// that the picture takes as its group separator is none.
bool signBetweenDigits(std::string_view text, const NumberPicture& picture) {
    bool digitBefore = false;
    bool signAfterDigit = false;
    for (const char c : text) {
        if (isDigit(c)) {
            if (signAfterDigit) {
                return true;
            }
            digitBefore = true;
        } else if (isSign(c) && c != picture.grouping && digitBefore) {
            signAfterDigit = true;
        }
    }
    return false;
}

// The widest whole part, in digits, whose value the picture shows (9 for "@n_9", 4 for "@n5",
// whose 9999 shows as "9,999").
int wholeDigitsShown(const NumberPicture& picture) {
    int fitting = 0;
    for (int digits = 1; digits <= 30; ++digits) {
        const std::string nines(static_cast<std::size_t>(digits + picture.places), '9');
        if (formatNumber({false, nines, picture.places}, picture) == overflow(picture.width)) {
            break;
        }
        fitting = digits;
    }
    return fitting;
}

// A number of `whole` digits before the picture's decimal separator and its places (plain,
// without groups: a comma between groups reads as a decimal comma to many).
std::string plainNumber(const std::string& whole, const std::string& fraction,
                        const NumberPicture& picture) {
    if (picture.places == 0) {
        return whole;
    }
    const char separator = picture.decimalSeparator != '\0' ? picture.decimalSeparator : '.';
    return whole + separator + fraction;
}

std::string largestShown(const NumberPicture& picture) {
    const auto places = static_cast<std::size_t>(picture.places);
    return plainNumber(std::string(static_cast<std::size_t>(wholeDigitsShown(picture)), '9'),
                       std::string(places, '9'), picture);
}

NumberFaultOf faultOf(NumberFault kind) {
    NumberFaultOf fault;
    fault.fault = kind;
    return fault;
}

int digitCount(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), isDigit));
}

// The value does not fit the picture: too many digits for a zero-filled code, else too big.
NumberFaultOf tooWide(std::string_view typed, const NumberPicture& picture) {
    NumberFaultOf fault;
    if (picture.fill == '0') {
        fault.fault = NumberFault::TooManyDigits;
        fault.digits = digitCount(typed);
        fault.maxDigits = wholeDigitsShown(picture) + picture.places;
    } else {
        fault.fault = NumberFault::TooBig;
        fault.largest = largestShown(picture);
    }
    return fault;
}

} // namespace

namespace {

// What the characters of a typed number came to: its digits with '.' for the decimal
// separator, its sign, and the count of whole digits read before each group separator.
struct TypedDigits {
    std::string cleaned;
    bool negative = false;
    bool point = false;
    std::vector<std::size_t> groupsAt;
};

// A hyphen that separates groups of digits only stands for the sign before them.
bool separatesGroups(char c, const TypedDigits& read, const NumberPicture& picture) {
    return picture.grouping != '\0' && c == picture.grouping && !(c == '-' && read.cleaned.empty());
}

bool passedOver(char c) {
    return c == ' ' || c == '*' || c == ')' || c == '+';
}

// Takes one typed character into `read`; false for one no number of the picture has there.
bool takeTyped(char c, TypedDigits& read, const NumberPicture& picture) {
    const bool groupSeparator = separatesGroups(c, read, picture);
    if (isDigit(c)) {
        read.cleaned += c;
    } else if (picture.decimalSeparator != '\0' && c == picture.decimalSeparator && !read.point) {
        read.point = true;
        read.cleaned += '.';
    } else if (groupSeparator && c != ' ') {
        read.groupsAt.push_back(read.cleaned.size());
        return !read.point;
    } else if (c == '-' || c == '(') {
        read.negative = true;
    } else {
        return groupSeparator || passedOver(c);
    }
    return true;
}

std::optional<TypedDigits> typedDigits(std::string_view trimmed, const NumberPicture& picture) {
    TypedDigits read;
    for (const char c : trimmed) {
        if (!takeTyped(c, read, picture)) {
            return std::nullopt;
        }
    }
    if (read.cleaned.empty() || read.cleaned == ".") {
        return std::nullopt;
    }
    return read;
}

// Every group of whole digits is of three, and the first follows a digit: "2,5" is no 25.
bool groupsOfThree(const TypedDigits& read) {
    const std::size_t wholeDigits = read.point ? read.cleaned.find('.') : read.cleaned.size();
    const std::size_t groups = read.groupsAt.size();
    for (std::size_t i = 0; i < groups; ++i) {
        if (wholeDigits - read.groupsAt[i] != 3 * (groups - i) || read.groupsAt[i] == 0) {
            return false;
        }
    }
    return true;
}

// A picture with places but no decimal separator holds its places in the last digits typed.
void placeImpliedPoint(std::string& cleaned, const NumberPicture& picture) {
    if (picture.places == 0 || picture.decimalSeparator != '\0') {
        return;
    }
    const auto places = static_cast<std::size_t>(picture.places);
    if (cleaned.size() <= places) {
        cleaned.insert(0, places + 1 - cleaned.size(), '0');
    }
    cleaned.insert(cleaned.size() - places, 1, '.');
}

// The digits as a value of the field's scale; none where no room is left for the two places.
std::optional<Decimal> valueOfScale(const std::string& cleaned, int scale) {
    const std::optional<Decimal> value = Decimal::parse(cleaned);
    if (!value || (scale == 2 && value->scale() == 0 &&
                   (*value >= Decimal::Limit / 100 || *value <= -(Decimal::Limit / 100)))) {
        return std::nullopt;
    }
    return value->rescaled(scale);
}

} // namespace

std::optional<Decimal> readNumber(std::string_view shown, const NumberPicture& picture) {
    const std::string text = withoutCurrency(shown, picture);
    const std::string_view trimmed = trimBlanks(text);
    const int scale = picture.places > 0 ? 2 : 0;
    if (trimmed.empty()) {
        return Decimal::fromUnits(0, scale);
    }
    if (signBetweenDigits(trimmed, picture)) {
        return std::nullopt;
    }
    std::optional<TypedDigits> read = typedDigits(trimmed, picture);
    if (!read || !groupsOfThree(*read)) {
        return std::nullopt;
    }
    placeImpliedPoint(read->cleaned, picture);
    const std::optional<Decimal> scaled = valueOfScale(read->cleaned, scale);
    if (!scaled) {
        return std::nullopt;
    }
    return read->negative ? -*scaled : *scaled;
}

namespace {

// What is wrong with a number that reads but that the picture does not show as it stands.
NumberFaultOf faultOfReadable(const Decimal& value, std::string_view trimmed,
                              const NumberPicture& picture) {
    if (value.isNegative() && picture.leadingSign == '\0' && picture.trailingSign == '\0') {
        NumberFaultOf fault = faultOf(NumberFault::Negative);
        fault.largest = largestShown(picture);
        return fault;
    }
    // A zero-filled code (an OIB) shows every digit typed, leading zeros among them.
    const bool tooManyDigits =
        picture.fill == '0' && digitCount(trimmed) > wholeDigitsShown(picture) + picture.places;
    if (tooManyDigits || formatNumber(magnitudeOf(value), picture) == overflow(picture.width)) {
        return tooWide(trimmed, picture);
    }
    return {};
}

bool unknownInNumber(std::string_view trimmed, const NumberPicture& picture) {
    return std::any_of(trimmed.begin(), trimmed.end(), [&](char c) {
        return !isDigit(c) && !isSign(c) && c != ' ' && c != '*' && c != '+' && c != ',' &&
               c != '.' && c != picture.grouping;
    });
}

// What is wrong with a typed text that reads as no number of the picture.
NumberFaultOf faultOfUnreadable(std::string_view trimmed, const NumberPicture& picture) {
    if (unknownInNumber(trimmed, picture)) {
        return faultOf(NumberFault::Form);
    }
    if (signBetweenDigits(trimmed, picture)) {
        return faultOf(NumberFault::SignInside);
    }
    if (digitCount(trimmed) > wholeDigitsShown(picture) + picture.places) {
        return tooWide(trimmed, picture);
    }
    if (trimmed.find_first_of(",.") == std::string_view::npos) {
        return faultOf(NumberFault::Form);
    }
    if (picture.places == 0) {
        return faultOf(NumberFault::NotWhole);
    }
    NumberFaultOf fault = faultOf(NumberFault::Separator);
    fault.example = plainNumber("1234", "5" + std::string(picture.places - 1, '0'), picture);
    return fault;
}

} // namespace

NumberFaultOf numberFault(std::string_view typed, const NumberPicture& picture) {
    const std::string text = withoutCurrency(typed, picture);
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty()) {
        return {};
    }
    if (const std::optional<Decimal> value = readNumber(trimmed, picture)) {
        return faultOfReadable(*value, trimmed, picture);
    }
    return faultOfUnreadable(trimmed, picture);
}

} // namespace rt::picture_detail
