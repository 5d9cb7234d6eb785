/*
 * Public entry points for pictures: each one parses the picture text with parsePicture and then
 * dispatches on the Picture alternative to the formatting and reading routines of picture_detail.
 * Before formatting, a value takes three forms: a Magnitude of sign and digits, its whole part as
 * a long long, and its plain text. That lets one visitor serve integers, decimals and texts alike.
 * Reading back goes the other way, turning a shown text into a Decimal, a day number or a time of
 * day, while dateFault and numberFault report why a text does not fit. The string_view overloads
 * parse on every call; the optional<Picture> overloads let a caller parse once and reuse.
 */
#include "runtime/core/picture_detail.h"

#include <variant>

namespace rt {

using namespace picture_detail;

namespace {

// A value through a parsed picture: `value` for numbers and patterns, its whole part
// `whole` for dates and times, `plainText` for text pictures.
std::string formatValue(const Magnitude& value, long long whole, const std::string& plainText,
                        const Picture& picture) {
    // There is one lambda for each of the five Picture alternatives, as std::visit requires. A
    // text picture ignores the number and fits plainText, so a number shown through an @s picture
    // is its plain digits cut or padded to the width.
    return std::visit(
        Overloaded{
            [&](const NumberPicture& number) { return formatNumber(value, number); },
            [&](const DatePicture& date) { return formatDate(whole, date); },
            [&](const TimePicture& time) { return formatTime(whole, time); },
            [&](const StringPicture& text) { return fitted(plainText, text.width); },
            [&](const PatternPicture& pattern) { return formatPattern(value, pattern); },
        },
        picture);
}

} // namespace

std::string formatInteger(long long value, std::string_view picture) {
    // parsePicture gives no value for an empty or malformed picture, and the overload below shows
    // that case as the plain digits.
    return formatInteger(value, parsePicture(picture));
}

std::string formatInteger(long long value, const std::optional<Picture>& picture) {
    // For -1234 the plain text is "-1234", the whole part is -1234, and the magnitude is negative
    // with digits "1234" at scale 0.
    const std::string plain = std::to_string(value);
    return picture ? formatValue(magnitudeOf(value), value, plain, *picture) : plain;
}

std::string format(const Decimal& value, std::string_view picture) {
    return format(value, parsePicture(picture));
}

std::string format(const Decimal& value, const std::optional<Picture>& picture) {
    const std::string plain = value.toString();
    // Dates and times take the whole part from truncatedToInt64, so any fraction of the decimal
    // plays no part in the day or time shown.
    return picture ? formatValue(magnitudeOf(value), value.truncatedToInt64(), plain, *picture)
                   : plain;
}

std::string format(std::string_view text, std::string_view picture) {
    return format(text, parsePicture(picture));
}

std::string format(std::string_view text, const std::optional<Picture>& picture) {
    // With no picture the text comes back as written, not as its numeric value.
    if (!picture) {
        return std::string(text);
    }
    // A text picture is checked before any conversion, so it cuts or pads the text itself rather
    // than its number.
    if (const auto* string = std::get_if<StringPicture>(&*picture)) {
        return fitted(text, string->width);
    }
    // numberFromText counts a text that is no number as 0, so "abc" through a number picture shows
    // as zero. The plain text handed on is that value's toString.
    const Decimal value = numberFromText(text);
    return formatValue(magnitudeOf(value), value.truncatedToInt64(), value.toString(), *picture);
}

std::string format(const char* text, std::string_view picture) {
    return format(std::string_view(text), picture);
}

std::optional<Decimal> deformatNumber(std::string_view shown, std::string_view picture) {
    const std::optional<Picture> parsed = parsePicture(picture);
    if (!parsed) {
        // With no picture, a blank text reads as a default Decimal and any other text goes to
        // Decimal::parse, whose failure gives no value.
        if (trimBlanks(shown).empty()) {
            return Decimal{};
        }
        return Decimal::parse(shown);
    }
    return std::visit(
        Overloaded{
            [&](const NumberPicture& number) { return readNumber(shown, number); },
            [&](const DatePicture& date) -> std::optional<Decimal> {
                // A text that is no date gives no value, while a blank text gives the NoDate day
                // number from readDateParts.
                const std::optional<DayNumber> value = readDate(shown, date);
                return value ? std::optional<Decimal>(Decimal(*value)) : std::nullopt;
            },
            [&](const TimePicture&) -> std::optional<Decimal> {
                // The time picture's style and separator do not change what readTime accepts.
                const std::optional<TimeOfDay> value = readTime(shown);
                return value ? std::optional<Decimal>(Decimal(*value)) : std::nullopt;
            },
            [&](const StringPicture&) -> std::optional<Decimal> { return numberFromText(shown); },
            [&](const PatternPicture& pattern) { return readPattern(shown, pattern); },
        },
        *parsed);
}

std::optional<DayNumber> deformatDate(std::string_view shown, std::string_view picture) {
    const std::optional<Picture> parsed = parsePicture(picture);
    // Only a date picture reads as a date; any other picture, or none, gives no value.
    const auto* date = parsed ? std::get_if<DatePicture>(&*parsed) : nullptr;
    if (date == nullptr) {
        return std::nullopt;
    }
    return readDate(shown, *date);
}

std::optional<TimeOfDay> deformatTime(std::string_view shown, std::string_view picture) {
    const std::optional<Picture> parsed = parsePicture(picture);
    if (!parsed || !std::holds_alternative<TimePicture>(*parsed)) {
        return std::nullopt;
    }
    return readTime(shown);
}

PictureKind pictureKind(std::string_view picture) {
    const std::optional<Picture> parsed = parsePicture(picture);
    if (!parsed) {
        return PictureKind::Text;
    }
    return std::visit(Overloaded{
                          [](const NumberPicture&) { return PictureKind::Number; },
                          [](const DatePicture&) { return PictureKind::Date; },
                          [](const TimePicture&) { return PictureKind::Time; },
                          [](const StringPicture&) { return PictureKind::Text; },
                          [](const PatternPicture&) { return PictureKind::Pattern; },
                      },
                      *parsed);
}

std::string shownPicture(std::string_view picture) {
    // "@d6." becomes "@d6.b"; "@d6.B", "@d6.b" and "@n9.2" come back unchanged. Checking the last
    // character stops a second b from being appended.
    const bool blankAlready = !picture.empty() && (picture.back() == 'b' || picture.back() == 'B');
    if (blankAlready || pictureKind(picture) != PictureKind::Date) {
        return std::string(picture);
    }
    return std::string(picture) + "b";
}

std::optional<Picture> shownPicture(std::optional<Picture> picture) {
    // The picture is taken by value, so setting blankWhenNoDate on the copy leaves the caller's
    // parsed picture as it was.
    if (auto* date = picture ? std::get_if<DatePicture>(&*picture) : nullptr) {
        date->blankWhenNoDate = true;
    }
    return picture;
}

DateFaultOf dateFault(std::string_view shown, std::string_view picture) {
    const std::optional<Picture> parsed = parsePicture(picture);
    const auto* date = parsed ? std::get_if<DatePicture>(&*parsed) : nullptr;
    if (date == nullptr) {
        // A default DateFaultOf is fault None with all three numbers 0.
        return {};
    }
    // readDateParts gives the year after the two-digit window. For a text whose day its month
    // lacks, the report is Day, with the year as the window resolved it.
    const DateRead read = readDateParts(shown, *date);
    return {read.fault, read.year, read.month, read.day};
}

NumberFaultOf numberFault(std::string_view typed, std::string_view picture) {
    const std::optional<Picture> parsed = parsePicture(picture);
    const auto* number = parsed ? std::get_if<NumberPicture>(&*parsed) : nullptr;
    // The qualified name calls the picture_detail function that judges against the parsed
    // NumberPicture rather than this string overload.
    return number == nullptr ? NumberFaultOf{} : picture_detail::numberFault(typed, *number);
}

std::optional<std::string> deformat(std::string_view shown, std::string_view picture) {
    const std::optional<Picture> parsed = parsePicture(picture);
    if (!parsed) {
        return std::string(shown);
    }
    if (const auto* string = std::get_if<StringPicture>(&*parsed)) {
        // Unlike format, this only cuts and never pads, so "abc" through "@s5" stays "abc".
        return std::string(shown.substr(0, static_cast<std::size_t>(string->width)));
    }
    // Every other kind goes through deformatNumber, which parses the picture again. A date comes
    // back as its day number in digits.
    const std::optional<Decimal> value = deformatNumber(shown, picture);
    if (!value) {
        return std::nullopt;
    }
    return value->toString();
}

} // namespace rt
