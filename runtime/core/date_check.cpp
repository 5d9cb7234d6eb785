/*
 * Checks a date given as text or as a day number against a field's bound, returning the date or a
 * fault and a hint. Text is read through the picture by deformatDate; a text that does not read
 * gets a hint from dateFault on which part is wrong. Messages are written in UTF-8 and turned into
 * cp1250 by cp(), and dateRefusal joins place, fault, text and hint into one message with "|"
 * before the hint.
 */
#include "runtime/core/date_check.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace rt {

namespace {

std::string cp(std::string_view utf8) {
    return utf8ToCp1250(utf8);
}

std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string shown(DayNumber date, std::string_view picture) {
    return std::string(trim(formatInteger(date, picture)));
}

// How a text that does not read as a date through the picture is wrong.
std::string notADateHint(std::string_view text, std::string_view picture) {
    // Month 4, year 1980 and day 31 give "Mjesec 04.1980 ima 30 dana, ne 31.".
    const DateFaultOf fault = dateFault(text, picture);
    switch (fault.fault) {
    case DateFault::Year:
        return cp("Godina ") + std::to_string(fault.year) + cp(" nije između 1801 i 9999.");
    case DateFault::Month:
        return cp("Mjesec ") + std::to_string(fault.month) + cp(" ne postoji.");
    case DateFault::Day:
        return cp("Mjesec ") + twoDigits(fault.month) + "." + std::to_string(fault.year) +
               cp(" ima ") + std::to_string(daysInMonth(fault.month, fault.year)) +
               cp(" dana, ne ") + std::to_string(fault.day) + ".";
    default:
        // The hint shows 15 March 1990 laid out in the field's own picture.
        return cp("Upišite dan, mjesec i godinu, npr. ") +
               shown(dayNumberOf(1990, 3, 15), picture) + ".";
    }
}

} // namespace

CheckedDate checkDate(DayNumber date, std::string_view picture, DateBound bound) {
    if (bound == DateBound::Required && date == 0) {
        // A blank date gets the hint that dateFault yields for an empty text.
        return {std::nullopt, cp("datum nije upisan"), notADateHint({}, picture)};
    }
    const DayNumber now = today();
    // A blank date, 0, is never after today, so it passes UpToToday.
    if (bound == DateBound::UpToToday && date > now) {
        return {std::nullopt, cp("datum je u budućnosti"),
                cp("Polje prima datume do danas, ") + shown(now, picture) + "."};
    }
    return {date, {}, {}};
}

CheckedDate checkDate(std::string_view text, std::string_view picture, DateBound bound) {
    const std::optional<DayNumber> date = deformatDate(text, picture);
    if (!date) {
        return {std::nullopt, cp("nije datum"), notADateHint(text, picture)};
    }
    return checkDate(*date, picture, bound);
}

std::string dateRefusal(std::string_view where, std::string_view text, const CheckedDate& checked) {
    if (checked.fault.empty()) {
        return {};
    }
    // A blank text leaves out the quoted text and ends the fault with a full stop.
    if (trim(text).empty()) {
        return std::string(where) + " " + checked.fault + ".|" + checked.hint;
    }
    return std::string(where) + " " + checked.fault + ": \"" + std::string(trim(text)) + "\"|" +
           checked.hint;
}

} // namespace rt
