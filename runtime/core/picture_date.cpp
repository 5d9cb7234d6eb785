/*
 * Shows day numbers through date pictures and reads typed dates back. formatDate splits a day
 * number into day, month and year and lays them out by the picture's style; a day outside the
 * valid range is shown as the NoDate day, or as blanks with the b flag. Reading goes through
 * readDateParts. The trimmed text is cut into tokens, and a single run of digits is split by the
 * layout's part order. Each token becomes a number or a month name, a two-digit year is moved into
 * the picture's window around today's year, and judgedDate either names the part out of range or
 * gives the day number.
 */
#include "runtime/core/croatian_case.h"
#include "runtime/core/picture_detail.h"

#include <array>

namespace rt::picture_detail {

namespace {

// English names used by styles 3, 4, 7 and 8, indexed by month minus one.
constexpr std::array<std::string_view, 12> EnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Croatian month names in the genitive, Windows-1250.
constexpr std::array<std::string_view, 12> CroatianMonthsOf = {
    "sije\xe8nja", "velja\xe8\x65", "o\x9eujka", "travnja",   "svibnja",   "lipnja",
    "srpnja",      "kolovoza",      "rujna",     "listopada", "studenoga", "prosinca"};

// The first three letters, in small letters, by which a typed month name is known.
constexpr std::array<std::string_view, 12> EnglishPrefixes = {
    "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
// Indexed in step with EnglishPrefixes, so a typed name matching either list at index i gives
// month i + 1.
constexpr std::array<std::string_view, 12> CroatianPrefixes = {
    "sij", "vel", "o\x9eu", "tra", "svi", "lip", "srp", "kol", "ruj", "lis", "stu", "pro"};

std::string englishMonth(int month, bool abbreviated) {
    if (month < 1 || month > 12) {
        // An out-of-range month keeps the abbreviated form's width with three blanks, and gives an
        // empty full name.
        return abbreviated ? "   " : "";
    }
    const std::string_view name = EnglishMonths[static_cast<std::size_t>(month - 1)];
    return std::string(abbreviated ? name.substr(0, 3) : name);
}

std::optional<int> monthByName(const std::string& name) {
    if (name.size() < 3) {
        return std::nullopt;
    }
    // Only the first three characters count, compared after lower, so any name starting with a
    // known prefix matches; names shorter than three give no value.
    const std::string prefix = lower(std::string_view(name).substr(0, 3));
    for (std::size_t i = 0; i < 12; ++i) {
        if (prefix == EnglishPrefixes[i] || prefix == CroatianPrefixes[i]) {
            return static_cast<int>(i) + 1;
        }
    }
    return std::nullopt;
}

enum class Part { Day, Month, Year };

// The order in which a style writes its numbers, which the reader expects typed in the same order.
// Styles 5 to 8, 17, 18 and any other number fall to day, month, year.
std::vector<Part> dateOrder(int style) {
    switch (style) {
    case 1:
    case 2:
    case 3:
    case 4:
        return {Part::Month, Part::Day, Part::Year};
    case 9:
    case 10:
    case 11:
    case 12:
        return {Part::Year, Part::Month, Part::Day};
    case 13:
    case 14:
        return {Part::Month, Part::Year};
    case 15:
    case 16:
        return {Part::Year, Part::Month};
    default:
        return {Part::Day, Part::Month, Part::Year};
    }
}

// Digits run together ("15102024") split into the parts of the layout.
std::optional<std::vector<Token>> splitRunTogether(const std::string& digits,
                                                   const std::vector<Part>& order) {
    // Every part but the year takes two digits and the year gets the rest, which must be 2 or 4.
    // For day, month, year, "15102024" leaves 4 and "151024" leaves 2, while "1510202" leaves 3
    // and is refused. Fewer digits than the two-digit parts need wrap the unsigned subtraction to
    // a huge length, which is refused as well.
    const std::size_t yearLength = digits.size() - 2 * (order.size() - 1);
    if (yearLength != 2 && yearLength != 4) {
        return std::nullopt;
    }
    std::vector<Token> parts;
    std::size_t at = 0;
    for (const Part part : order) {
        const std::size_t length = part == Part::Year ? yearLength : 2;
        parts.push_back({digits.substr(at, length), true});
        at += length;
    }
    return parts;
}

} // namespace

// Widths as formatDate lays each style out, indexed by style minus one: style 6 "dd/mm/yyyy" gives
// 10. For styles 17 and 18 the width is the longest output.
int dateStyleWidth(int style) {
    static constexpr std::array<int, 18> widths = {8,  10, 12, 18, 8, 10, 9, 11, 8,
                                                   10, 6,  8,  5,  7, 5,  7, 11, 19};
    return widths[static_cast<std::size_t>(style - 1)];
}

std::string formatDate(long long value, const DatePicture& picture) {
    // Outside the valid range the NoDate day is shown instead, so day, month and year are never
    // asked of an invalid day number.
    const bool valid = value >= FirstValidDay && value <= LastValidDay;
    if (!valid && picture.blankWhenNoDate) {
        return blanks(dateStyleWidth(picture.style));
    }
    const auto dayNumber = static_cast<DayNumber>(valid ? value : NoDate);
    const int d = day(dayNumber);
    const int m = month(dayNumber);
    const int y = year(dayNumber);
    const std::string sep(1, picture.separator);
    // first pads the leading number of a layout to two places with zeros or blanks. plain, used by
    // styles 17 and 18, pads only when zero-filled. two always zero-fills inner numbers.
    const auto first = [&](int number) {
        return picture.zeroFilled ? zeroPadded(number, 2) : blankPadded(number, 2);
    };
    const auto plain = [&](int number) {
        return picture.zeroFilled ? zeroPadded(number, 2) : std::to_string(number);
    };
    const auto two = [](int number) { return zeroPadded(number, 2); };
    // yy is the last two digits of the year, so 2024 gives "24".
    const std::string yy = zeroPadded(y % 100, 2);
    const std::string yyyy = zeroPadded(y, 4);
    switch (picture.style) {
    case 1:
        return first(m) + sep + two(d) + sep + yy;
    case 2:
        return first(m) + sep + two(d) + sep + yyyy;
    case 3:
        return englishMonth(m, true) + " " + first(d) + ", " + yyyy;
    case 4:
        return englishMonth(m, false) + " " + first(d) + ", " + yyyy;
    case 5:
        return first(d) + sep + two(m) + sep + yy;
    case 6:
        return first(d) + sep + two(m) + sep + yyyy;
    case 7:
        return first(d) + " " + englishMonth(m, true) + " " + yy;
    case 8:
        return first(d) + " " + englishMonth(m, true) + " " + yyyy;
    case 9:
        return yy + sep + two(m) + sep + two(d);
    case 10:
        return yyyy + sep + two(m) + sep + two(d);
    case 11:
        return yy + two(m) + two(d);
    case 12:
        return yyyy + two(m) + two(d);
    case 13:
        return first(m) + sep + yy;
    case 14:
        return first(m) + sep + yyyy;
    case 15:
        return yy + sep + two(m);
    case 16:
        return yyyy + sep + two(m);
    case 17:
        // A closing full stop is added only with the full-stop separator: 5 March 2024 gives
        // "5.3.2024.".
        return plain(d) + sep + plain(m) + sep + yyyy + (picture.separator == '.' ? "." : "");
    default: {
        // An out-of-range month leaves the name empty rather than indexing outside the table.
        const std::string name =
            m >= 1 && m <= 12 ? std::string(CroatianMonthsOf[static_cast<std::size_t>(m - 1)])
                              : std::string();
        return plain(d) + ". " + name + " " + yyyy + ".";
    }
    }
}

namespace {

// The typed tokens of a date, one for each part of the layout; none where they do not fit it.
std::optional<std::vector<Token>> dateTokens(std::string_view trimmed,
                                             const std::vector<Part>& order) {
    std::vector<Token> tokens = tokensOf(trimmed);
    // A text typed as one run of digits is split by the layout. Otherwise there must be exactly
    // one token for each part, so "15.10" is refused for a day, month, year layout.
    if (tokens.size() == 1 && tokens.front().digits && order.size() > 1) {
        std::optional<std::vector<Token>> split = splitRunTogether(tokens.front().text, order);
        if (!split) {
            return std::nullopt;
        }
        tokens = std::move(*split);
    }
    if (tokens.size() != order.size()) {
        return std::nullopt;
    }
    return tokens;
}

// The day, month and year as typed; a date without a day is of the first.
struct TypedDate {
    // Starts at 1 so layouts without a day (styles 13 to 16) give the first of the month.
    int day = 1;
    int month = 0;
    int year = 0;
    // Set from the typed length, so "0024" is year 24 as written and is not moved into the window.
    bool twoDigitYear = false;
    // Stays true only while every part read is zero; such a text is read as no date rather than a
    // fault.
    bool allZero = true;
};

std::optional<int> partValue(Part part, const Token& token) {
    switch (part) {
    case Part::Day:
        return numberOf(token, 2);
    case Part::Month:
        // A month may be typed as digits or as a name, whatever the style shows.
        return token.digits ? numberOf(token, 2) : monthByName(token.text);
    case Part::Year:
        return numberOf(token, 4);
    }
    return std::nullopt;
}

void setPart(Part part, int value, const Token& token, TypedDate& typed) {
    switch (part) {
    case Part::Day:
        typed.day = value;
        break;
    case Part::Month:
        typed.month = value;
        break;
    case Part::Year:
        typed.year = value;
        typed.twoDigitYear = token.text.size() <= 2;
        break;
    }
    // Gathered across the parts, so "00.00.0000" is no date while "00.05.2024" goes on to be
    // judged.
    typed.allZero = typed.allZero && value == 0;
}

std::optional<TypedDate> typedDate(const std::vector<Token>& tokens,
                                   const std::vector<Part>& order) {
    TypedDate typed;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::optional<int> value = partValue(order[i], tokens[i]);
        if (!value) {
            return std::nullopt;
        }
        setPart(order[i], *value, tokens[i], typed);
    }
    return typed;
}

// The parts of a date read, with what is wrong with them or else the day they make.
DateRead judgedDate(int y, int m, int d) {
    DateRead read;
    read.year = y;
    read.month = m;
    read.day = d;
    // Checked in the order year, month, day, so only the first fault is reported. The day is
    // judged against its month in that year, so 29.02.2023 is a Day fault while 29.02.2024 is a
    // date.
    if (y < 1801 || y > 9999) {
        read.fault = DateFault::Year;
    } else if (m < 1 || m > 12) {
        read.fault = DateFault::Month;
    } else if (d < 1 || d > daysInMonth(m, y)) {
        read.fault = DateFault::Day;
    } else {
        read.value = dayNumberOf(y, m, d);
    }
    return read;
}

} // namespace

DateRead readDateParts(std::string_view shown, const DatePicture& picture) {
    DateRead read;
    const std::string_view trimmed = trimBlanks(shown);
    // A blank text is no date, and carries no fault.
    if (trimmed.empty()) {
        read.value = NoDate;
        return read;
    }
    // Form is set before reading, so every early return below reports it.
    read.fault = DateFault::Form;
    const std::vector<Part> order = dateOrder(picture.style);
    const std::optional<std::vector<Token>> tokens = dateTokens(trimmed, order);
    const std::optional<TypedDate> typed = tokens ? typedDate(*tokens, order) : std::nullopt;
    if (!typed) {
        return read;
    }
    if (typed->allZero) {
        read.fault = DateFault::None;
        read.value = NoDate;
        return read;
    }
    // Only two-digit years pass through yearInWindow, using today's year and the picture's
    // yearsBack. A four-digit year is kept as typed, so 1700 fails as a Year fault in judgedDate.
    const int y = typed->twoDigitYear ? yearInWindow(typed->year, year(today()), picture.yearsBack)
                                      : typed->year;
    return judgedDate(y, typed->month, typed->day);
}

std::optional<DayNumber> readDate(std::string_view shown, const DatePicture& picture) {
    // The fault and the parts read are dropped; only the day number, if any, is returned.
    return readDateParts(shown, picture).value;
}

} // namespace rt::picture_detail
