/*
 * Turns picture texts such as "@n12.2" into Picture values. parsePicture trims blanks, checks the
 * "@" and the kind letter, and hands the rest to one parser per kind. Each parser walks a Cursor
 * over that body, reading its optional parts in a fixed order. It fails when a required width or
 * style is missing or out of range, or when any text is left over. A number picture is read as
 * currency, sign and fill, width, grouping, places and tail; completeNumberPicture then settles
 * the brackets and the default grouping.
 */
#include "runtime/core/picture_detail.h"

#include <algorithm>
#include <variant>

namespace rt {

using namespace picture_detail;

namespace {

// Upper bounds given to Cursor::count; a count above one makes the whole picture invalid rather
// than being clamped.
constexpr int MaxNumberWidth = 255;
constexpr int MaxPlaces = 30;
constexpr int MaxTextWidth = 65535;

// peek returns '\0' past the end, so lookahead of one or two characters needs no bounds check;
// take does not check and is only called after a peek has seen a real character.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    char lowerPeek(std::size_t ahead = 0) const { return lowerAscii(peek(ahead)); }
    char take() { return text_[pos_++]; }
    bool atEnd() const { return pos_ >= text_.size(); }

    // A count of decimal digits from 0 to `max`; no value when there are no digits.
    std::optional<int> count(int max) {
        if (!isDigit(peek())) {
            return std::nullopt;
        }
        // The value is checked after every digit, so a long run stops as soon as it passes `max`
        // instead of overflowing: count(30) on "31" reads 3, then 31 > 30 and gives no value.
        long long value = 0;
        while (isDigit(peek())) {
            value = value * 10 + (take() - '0');
            if (value > max) {
                return std::nullopt;
            }
        }
        return static_cast<int>(value);
    }

    // "$" or a text between tildes.
    std::optional<std::string> currency() {
        if (peek() == '$') {
            take();
            return std::string("$");
        }
        if (peek() != '~') {
            return std::nullopt;
        }
        // For "~abc~" the closing tilde is found three characters in, and the position moves five,
        // past both tildes. With no closing tilde the cursor does not move and no currency is
        // read.
        const std::string_view after = text_.substr(pos_ + 1);
        const std::size_t close = after.find('~');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        pos_ += close + 2;
        return std::string(after.substr(0, close));
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// An indicator starts the places only with a digit right after it, so a lone "." after the width
// is read as a grouping instead.
bool startsPlaces(char indicator, char next) {
    const char lower = lowerAscii(indicator);
    return (lower == '.' || lower == '`' || lower == 'v') && isDigit(next);
}

// "$" or "~text~" in front of the number; true when one stood there.
bool readCurrencyInFront(Cursor& cursor, NumberPicture& picture) {
    auto currency = cursor.currency();
    if (!currency) {
        return false;
    }
    picture.currency = *currency;
    return true;
}

// The sign in front ("-" or "(") and the fill ("0" before a digit, "_" or "*").
void readSignAndFill(Cursor& cursor, NumberPicture& picture) {
    if (cursor.peek() == '-' || cursor.peek() == '(') {
        picture.leadingSign = cursor.take();
    }
    // A "0" is the fill only when another digit follows: "@n010" has fill '0' and width 10, while
    // "@n0" keeps the 0 as a width of zero, which is then rejected.
    const bool zeroFill = cursor.peek() == '0' && isDigit(cursor.peek(1));
    if (zeroFill || cursor.peek() == '_' || cursor.peek() == '*') {
        picture.fill = cursor.take();
    }
}

// The grouping written after the width: "." not followed by a digit, "-" before the places,
// or "_" for a blank; true when one was written.
bool readGrouping(Cursor& cursor, NumberPicture& picture) {
    const char next = cursor.peek();
    // "9.`2" writes a point grouping before comma places, and "9-.2" writes a hyphen grouping. A
    // "-" not followed by places is left for readTail as the trailing sign.
    const bool written = (next == '.' && !isDigit(cursor.peek(1))) ||
                         (next == '-' && startsPlaces(cursor.peek(1), cursor.peek(2))) ||
                         next == '_';
    if (!written) {
        return false;
    }
    cursor.take();
    // "_" is stored as a blank, the character actually placed between groups.
    picture.grouping = next == '_' ? ' ' : next;
    return true;
}

// The decimal separator ("." a point, "`" a comma, "v" implied) and the count of places;
// false when the count is too large.
bool readPlaces(Cursor& cursor, NumberPicture& picture) {
    if (!startsPlaces(cursor.peek(), cursor.peek(1))) {
        return true;
    }
    const char indicator = lowerAscii(cursor.take());
    // "v" leaves the separator '\0', which formatting shows as no separator and reading treats as
    // an implied point in the last digits.
    picture.decimalSeparator = indicator == '.' ? '.' : (indicator == '`' ? ',' : '\0');
    const std::optional<int> places = cursor.count(MaxPlaces);
    if (!places) {
        return false;
    }
    picture.places = *places;
    return true;
}

// After the places: the trailing sign, the currency behind the number when none stood in
// front, and "b" for blank when zero.
void readTail(Cursor& cursor, NumberPicture& picture, bool currencyInFront) {
    if (cursor.peek() == '-' || cursor.peek() == ')') {
        picture.trailingSign = cursor.take();
    }
    // A currency behind the number is read only when none stood in front; a second currency stays
    // unread, and the end check then rejects the picture.
    if (!currencyInFront) {
        if (auto currency = cursor.currency()) {
            picture.currency = *currency;
            picture.currencyInFront = false;
        }
    }
    if (cursor.lowerPeek() == 'b') {
        cursor.take();
        picture.blankWhenZero = true;
    }
}

// Parentheses stand on both sides; a grouping not written follows the fill and the decimal
// separator (none under a fill of zeros or blanks, else the other of point and comma).
void completeNumberPicture(NumberPicture& picture, bool groupingWritten) {
    // Either bracket alone makes both stand, so readers only need to test leadingSign == '('.
    if (picture.leadingSign == '(' || picture.trailingSign == ')') {
        picture.leadingSign = '(';
        picture.trailingSign = ')';
    }
    if (groupingWritten) {
        return;
    }
    if (picture.fill == '0' || picture.fill == '_') {
        picture.grouping = '\0';
    } else {
        picture.grouping = picture.decimalSeparator == ',' ? '.' : ',';
    }
}

std::optional<NumberPicture> parseNumberPicture(std::string_view body) {
    NumberPicture picture;
    Cursor cursor(body);
    const bool currencyInFront = readCurrencyInFront(cursor, picture);
    readSignAndFill(cursor, picture);
    const std::optional<int> width = cursor.count(MaxNumberWidth);
    // The width comes after any sign and fill; a width of zero or above MaxNumberWidth rejects the
    // picture.
    if (!width || *width == 0) {
        return std::nullopt;
    }
    picture.width = *width;
    const bool groupingWritten = readGrouping(cursor, picture);
    if (!readPlaces(cursor, picture)) {
        return std::nullopt;
    }
    readTail(cursor, picture, currencyInFront);
    // Anything not consumed by the fixed sequence of parts, such as parts in the wrong order,
    // makes the picture invalid.
    if (!cursor.atEnd()) {
        return std::nullopt;
    }
    completeNumberPicture(picture, groupingWritten);
    return picture;
}

std::optional<char> separatorOf(char written) {
    switch (written) {
    case '.':
        return '.';
    case '`':
        return ',';
    case '-':
        return '-';
    case '_':
        return ' ';
    default:
        return std::nullopt;
    }
}

// "[0]style[separator]" of date and time pictures; leaves the cursor after them.
struct StyleHead {
    bool zeroFilled = false;
    int style = 0;
    std::optional<char> separator;
};

std::optional<StyleHead> parseStyleHead(Cursor& cursor, int lastStyle) {
    StyleHead head;
    // A leading "0" before a digit asks for zero filling: "05" is style 5 zero-filled, and a lone
    // "0" reads as style 0, which is rejected.
    if (cursor.peek() == '0' && isDigit(cursor.peek(1))) {
        cursor.take();
        head.zeroFilled = true;
    }
    // The count's limit also rejects styles past the last one: 18 for dates, 8 for times.
    const std::optional<int> style = cursor.count(lastStyle);
    if (!style || *style < 1) {
        return std::nullopt;
    }
    head.style = *style;
    if (auto separator = separatorOf(cursor.peek())) {
        cursor.take();
        head.separator = separator;
    }
    return head;
}

std::optional<DatePicture> parseDatePicture(std::string_view body) {
    Cursor cursor(body);
    const std::optional<StyleHead> head = parseStyleHead(cursor, 18);
    if (!head) {
        return std::nullopt;
    }
    DatePicture picture;
    picture.style = head->style;
    picture.zeroFilled = head->zeroFilled;
    // When no separator is written, style 17 takes a point and every other date style a slash.
    picture.separator = head->separator.value_or(head->style == 17 ? '.' : '/');
    if (cursor.peek() == '<' || cursor.peek() == '>') {
        const char direction = cursor.take();
        const std::optional<int> range = cursor.count(99);
        if (!range) {
            return std::nullopt;
        }
        // "<20" keeps 20 as yearsBack, while ">20" stores 99 - 20 = 79; the range itself is
        // limited to 0..99.
        picture.yearsBack = direction == '<' ? *range : 99 - *range;
    }
    if (cursor.lowerPeek() == 'b') {
        cursor.take();
        picture.blankWhenNoDate = true;
    }
    if (!cursor.atEnd()) {
        return std::nullopt;
    }
    return picture;
}

std::optional<TimePicture> parseTimePicture(std::string_view body) {
    Cursor cursor(body);
    const std::optional<StyleHead> head = parseStyleHead(cursor, 8);
    if (!head) {
        return std::nullopt;
    }
    TimePicture picture;
    picture.style = head->style;
    picture.zeroFilled = head->zeroFilled;
    picture.separator = head->separator.value_or(':');
    if (cursor.lowerPeek() == 'b') {
        cursor.take();
        picture.blankWhenNoTime = true;
    }
    if (!cursor.atEnd()) {
        return std::nullopt;
    }
    return picture;
}

std::optional<StringPicture> parseStringPicture(std::string_view body) {
    Cursor cursor(body);
    const std::optional<int> width = cursor.count(MaxTextWidth);
    if (!width || *width == 0 || !cursor.atEnd()) {
        return std::nullopt;
    }
    return StringPicture{*width};
}

std::optional<PatternPicture> parsePatternPicture(std::string_view body) {
    PatternPicture picture;
    // A trailing "pb" loses only the "b" here, so the next check still finds the "p"; a body
    // ending in "b" without a "p" before it fails that check.
    if (body.size() >= 2 && lowerAscii(body.back()) == 'b' &&
        lowerAscii(body[body.size() - 2]) == 'p') {
        picture.blankWhenZero = true;
        body.remove_suffix(1);
    }
    if (body.empty() || lowerAscii(body.back()) != 'p') {
        return std::nullopt;
    }
    body.remove_suffix(1);
    // The pattern must hold at least one "#" or "<" digit place and be no longer than a number
    // picture's width limit.
    if (body.size() > MaxNumberWidth || std::none_of(body.begin(), body.end(), isDigitPlace)) {
        return std::nullopt;
    }
    picture.pattern = std::string(body);
    return picture;
}

} // namespace

std::optional<Picture> parsePicture(std::string_view text) {
    const std::string_view picture = trimBlanks(text);
    // Three characters are the least: the "@", the kind letter (either case) and a body of at
    // least one character. An unknown kind letter leaves the result empty.
    if (picture.size() < 3 || picture[0] != '@') {
        return std::nullopt;
    }
    const std::string_view body = picture.substr(2);
    std::optional<Picture> result;
    switch (lowerAscii(picture[1])) {
    case 'n':
        if (auto number = parseNumberPicture(body)) {
            result = std::move(*number);
        }
        break;
    case 'd':
        if (auto date = parseDatePicture(body)) {
            result = *date;
        }
        break;
    case 't':
        if (auto time = parseTimePicture(body)) {
            result = *time;
        }
        break;
    case 's':
        if (auto string = parseStringPicture(body)) {
            result = *string;
        }
        break;
    case 'p':
        if (auto pattern = parsePatternPicture(body)) {
            result = std::move(*pattern);
        }
        break;
    default:
        break;
    }
    return result;
}

// A pattern is as wide as its whole text, literal characters included, not only its digit places.
int pictureWidth(const Picture& picture) {
    return std::visit(
        Overloaded{
            [](const NumberPicture& number) { return number.width; },
            [](const DatePicture& date) { return dateStyleWidth(date.style); },
            [](const TimePicture& time) { return timeStyleWidth(time.style); },
            [](const StringPicture& text) { return text.width; },
            [](const PatternPicture& pattern) { return static_cast<int>(pattern.pattern.size()); },
        },
        picture);
}

// Every kind except the string picture counts as numeric, dates and times among them.
bool isNumericPicture(const Picture& picture) {
    return !std::holds_alternative<StringPicture>(picture);
}

} // namespace rt
