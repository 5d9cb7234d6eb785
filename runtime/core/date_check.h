#pragma once

// A date typed into a field or read from a file, checked before it is taken: it must be a
// date that exists in the layout of its picture (31.04.1980 is no date, never 01.05.1980),
// a field that takes no date after today (a date of birth) refuses one, and a field that
// needs a date (the day of a donation) refuses a blank one. The same check
// and the same words serve a form's field and a column of an imported sheet.

#include "runtime/core/date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Which of the dates that exist a field takes.
enum class DateBound : std::uint8_t {
    Any,
    UpToToday, // none after today (a date of birth, a donation already given)
    Required,  // any, but never none: a blank field is refused (the day of a donation)
};

struct CheckedDate {
    // The date (0 for a blank text); none when the field does not take the text.
    std::optional<DayNumber> date;
    // cp1250: what is wrong ("nije datum", "datum je u budućnosti") and, as a second line,
    // how ("Mjesec 04.1980 ima 30 dana, ne 31."); both empty when the date is taken.
    std::string fault;
    std::string hint;
};

// The text read through the date picture (as "@d06."), within `bound` as of today().
CheckedDate checkDate(std::string_view text, std::string_view picture,
                      DateBound bound = DateBound::Any);

// A date held already as its day number (a cell of a sheet that holds a date), within `bound`;
// `picture` shows it in the message.
CheckedDate checkDate(DayNumber date, std::string_view picture, DateBound bound);

// The one message about a date that is not taken (cp1250, "|" between its lines):
// `where` names the place ("U polju \"Datum rođenja\"", "Redak 2, stupac \"Datum\""), then
// what is wrong, the text as it was given and how it is wrong:
//   U polju "Datum rođenja" nije datum: "31.04.1980"|Mjesec 04.1980 ima 30 dana, ne 31.
// A blank field that needs a date reads without the text:
//   U polju "Datum" datum nije upisan.|Upišite dan, mjesec i godinu, npr. 15.03.1990.
// Empty when the date was taken.
std::string dateRefusal(std::string_view where, std::string_view text, const CheckedDate& checked);

} // namespace rt
