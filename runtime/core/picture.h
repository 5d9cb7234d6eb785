#pragma once

// Pictures: the one way in which numbers, dates, times and texts are shown and read back
// everywhere (entries, lists, reports, exported cells). A picture is a short text; letters
// in it may be written in either case and blanks around it are ignored. An empty or
// unknown picture leaves a text unchanged and shows a number as its plain digits.
//
// NUMBERS   @n[currency][sign][fill]width[grouping][places][sign][currency][b]
//   currency  "$" or any text between tildes ("~kn~"). In front it stands at the left edge
//             when a fill is given, else just before the number; behind, just after it.
//   sign      "-" in front: negative numbers get a leading minus; "-" behind: a trailing
//             minus (a positive number gets a blank there); "(" in front with ")" behind:
//             negative numbers in parentheses. Without a sign a negative number still shows
//             a leading minus, so no value is ever shown wrongly.
//   fill      "0" leading zeros, "_" leading blanks, "*" leading asterisks; none: leading
//             blanks. The fills "0" and "_" give no grouping unless one is written.
//   width     the number of characters of the result, signs, separators and currency
//             included; a value that does not fit shows as width times "#".
//   grouping  the separator between groups of three integer digits: "." full stop,
//             "-" hyphen, "_" blank. Without one: a comma, or a full stop when the decimal
//             separator is the comma, or none after the fills "0" and "_".
//   places    "." and a count: decimals after a full stop; "`" and a count: decimals after
//             a comma; "v" and a count: decimals without a separator. Values are rounded
//             half away from zero to the places shown.
//   b         blank (width blanks) when the value is zero.
//   Examples with 1234.5, negative where the picture has a sign:
//     @n9.2 " 1,234.50"   @n-10.2 " -1,234.50"   @n10.2- " 1,234.50-"   @n_8.2 " 1234.50"
//     @n-12.`2 "   -1.234,50"   @n_9`2 "  1234,50"   @n9_`2 " 1 234,50"   @n_9v2 "   123450"
//   and with whole numbers: @n06 of 1234 "001234", @n5 of 1234 "1,234", @n_5 " 1234",
//     @n3 of 1234 "###", @n-17.2b of 0 17 blanks, @n(10.2) of -5 "    (5.00)".
//
// DATES     @d[0]style[separator][direction][b]
//   style     1 mm/dd/yy    2 mm/dd/yyyy    3 mmm dd, yyyy   4 mmmmmmmmm dd, yyyy
//             5 dd/mm/yy    6 dd/mm/yyyy    7 dd mmm yy      8 dd mmm yyyy
//             9 yy/mm/dd   10 yyyy/mm/dd   11 yymmdd        12 yyyymmdd
//            13 mm/yy      14 mm/yyyy      15 yy/mm         16 yyyy/mm
//            17 the short date of this system: d.m.yyyy. ("5.3.2024.")
//            18 the long date of this system: d. month yyyy. ("5. ožujka 2024.", the month
//               name in Croatian, genitive, Windows-1250)
//             Month names of styles 3, 4, 7 and 8 are English ("Mar", "March").
//   0         zero-fills the first number of the layout (the day of "@d06." is "05"); without
//             it that number is blank-padded to two places (" 5.03.2024"); styles 17 and 18
//             have no padding and show the day and month without zeros unless "0" is given.
//   separator "." full stop, "`" comma, "-" hyphen, "_" blank; without one "/" (styles 1, 2,
//             5, 6, 9, 10, 13-16) or "." (style 17).
//   direction "<n" or ">n": two-digit years read back lie within n years before (or after)
//             today's year; without it 80 years before to 19 years after.
//   b         blank when the value is no date (0 or outside 1.1.1801-31.12.9999); without
//             it such a value shows every number as zeros (" 0.00.0000").
//   The date pictures in common use here: @d6. dd.mm.yyyy with a blank-padded day,
//   @d06. with the day zero-filled, @d06.b blank for no date, @d12 yyyymmdd.
//
// TIMES     @t[0]style[separator][b]
//   style     1 hh:mm   2 hhmm   3 hh:mmXM   4 hh:mm:ss   5 hhmmss   6 hh:mm:ssXM
//             7 the short time of this system h:mm   8 the long time h:mm:ss
//             (XM is AM or PM, with hours 1 to 12)
//   0, separator ("." "`" "-" "_", default ":") and b as for dates; the hours are padded
//   as the first number of a date is; style 7 and 8 have no padding.
//
// TEXTS     @s<width>: the text cut or padded with blanks to width characters.
//
// PATTERNS  @p<pattern>p[b]: "#" is a digit, "<" a digit that is blank while only leading
//   zeros come before it, any other character stands as it is. The digits are those of the
//   whole value, right-aligned and zero-padded: @p##.##.####p of 15102024 is "15.10.2024",
//   @p<#-###p of 5123 is " 5-123" and of 123 is " 0-123". A value with more digits than the
//   pattern has shows as "#" in every place; b: blank when the value is zero.
//
// A text is formatted with a number, date, time or pattern picture by first taking its
// numeric value (numberFromText: a text that is no number counts as 0; dates and times use
// the whole part).

#include "runtime/core/date.h"
#include "runtime/core/decimal.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rt {

struct NumberPicture {
    char leadingSign = 0;  // '-', '(' or 0
    char trailingSign = 0; // '-', ')' or 0
    char fill = 0;         // '0', '_', '*' or 0
    int width = 0;
    char grouping = 0;         // shown separator of thousands, 0 for none
    char decimalSeparator = 0; // '.', ',' or 0 (no places, or implied places)
    int places = 0;
    std::string currency;
    bool currencyInFront = true;
    bool blankWhenZero = false;
};

struct DatePicture {
    int style = 0; // 1 to 18
    bool zeroFilled = false;
    char separator = '/';
    int yearsBack = 80; // window of two-digit years read back
    bool blankWhenNoDate = false;
};

struct TimePicture {
    int style = 0; // 1 to 8
    bool zeroFilled = false;
    char separator = ':';
    bool blankWhenNoTime = false;
};

struct StringPicture {
    int width = 0;
};

struct PatternPicture {
    std::string pattern; // between "@p" and the closing "p"
    bool blankWhenZero = false;
};

using Picture =
    std::variant<NumberPicture, DatePicture, TimePicture, StringPicture, PatternPicture>;

// The picture a text describes; no value for an empty or malformed one.
std::optional<Picture> parsePicture(std::string_view picture);

// The number of characters that format() gives for values that fit (for styles 17, 18 of
// dates and 7, 8 of times the longest).
int pictureWidth(const Picture& picture);

// True for number, date, time and pattern pictures (values shown right-aligned).
bool isNumericPicture(const Picture& picture);

// The value shown through the picture. Any integer type may be passed (LONG, ULONG, BYTE
// fields ...); it is shown as a long long.
std::string formatInteger(long long value, std::string_view picture);
template <std::integral Integer>
requires(!std::same_as<Integer, bool>) std::string format(Integer value, std::string_view picture) {
    return formatInteger(static_cast<long long>(value), picture);
}
std::string format(const Decimal& value, std::string_view picture);
std::string format(std::string_view text, std::string_view picture);
std::string format(const char* text, std::string_view picture);
std::string format(double, std::string_view) = delete; // decimals only: no binary fractions

// The same through a picture parsed once (parsePicture), for a caller that shows many values
// through one picture (the cells of a list's column); no picture: as without one.
std::string formatInteger(long long value, const std::optional<Picture>& picture);
std::string format(const Decimal& value, const std::optional<Picture>& picture);
std::string format(std::string_view text, const std::optional<Picture>& picture);

// A shown (or typed) text read back through a picture. Blank text is 0 (no date, no time).
// Number pictures accept the grouping and decimal separators of the picture, blanks, the
// currency, a leading or trailing minus and parentheses. Date pictures accept the numbers
// of the layout's order separated by any non-alphanumeric characters, or all digits run
// together ("15102024", "151024"), a month name where the layout has one, two-digit years
// in the window; the date must exist (31.02.2024 is refused). Time pictures accept hours,
// minutes and optional seconds (and AM/PM), separated or run together ("0930").
// No value when the text does not fit the picture.

// The value of a number, date, time or pattern picture as a decimal (a date as its day
// number); with a text picture, numberFromText of the text.
std::optional<Decimal> deformatNumber(std::string_view shown, std::string_view picture);

// The day number of a date picture's text; no value for another picture.
std::optional<DayNumber> deformatDate(std::string_view shown, std::string_view picture);

// The time of day of a time picture's text; no value for another picture.
std::optional<TimeOfDay> deformatTime(std::string_view shown, std::string_view picture);

// The kind of value a picture shows; Text also for no picture or one that does not parse.
enum class PictureKind : std::uint8_t { Text, Number, Date, Time, Pattern };
PictureKind pictureKind(std::string_view picture);

// The picture through which a window shows a value (an entry, a text, a list's cell): a date
// picture shows a day that is no date (0) as blanks, as one with "b" does ("@d6." shows 0 as
// blanks, not " 0.00.0000"); every other picture as it is.
std::string shownPicture(std::string_view picture);
std::optional<Picture> shownPicture(std::optional<Picture> picture);

// Why a text does not read through a date picture: not three numbers in the picture's order
// (Form), or a year outside 1801 to 9999, a month outside 1 to 12, a day that its month does
// not have; with the numbers read (the year after its window). None for a date, a blank text
// or another picture.
enum class DateFault : std::uint8_t { None, Form, Year, Month, Day };
struct DateFaultOf {
    DateFault fault = DateFault::None;
    int year = 0;
    int month = 0;
    int day = 0;
};
DateFaultOf dateFault(std::string_view shown, std::string_view picture);

// Why a text typed into a field does not stand as the value of a number picture. A number
// is read as typed or not at all: a minus between digits is no sign ("01234-567896"), a
// comma or point is a separator only where the picture has one ("2,5" in a whole-number
// field is no 25), and a value is taken only when the picture can show it: a negative one
// where the picture has a sign, and none wider than the picture ("1000" in "@n3").
enum class NumberFault : std::uint8_t {
    None,
    Form,          // no number: letters or characters that no number holds
    SignInside,    // a minus or parenthesis between digits
    NotWhole,      // a decimal comma or point where the picture has no places ("2,5")
    Separator,     // a comma or point where the picture has none ("1,5" for "@n9.2")
    Negative,      // a negative number where the picture shows no sign
    TooManyDigits, // more digits than a zero-filled picture (a code, an OIB) shows
    TooBig,        // a value wider than the picture shows
};
struct NumberFaultOf {
    NumberFault fault = NumberFault::None;
    int digits = 0;      // TooManyDigits: the digits typed
    int maxDigits = 0;   // TooManyDigits: the digits the picture shows
    std::string largest; // Negative, TooBig: the largest value the picture shows ("999")
    std::string example; // Separator: a number as the picture reads it ("1234.50")
};
// None also for a blank text and for a picture that is no number picture.
NumberFaultOf numberFault(std::string_view typed, std::string_view picture);

// The value as the runtime holds it in a text: numbers as Decimal::toString() gives them,
// dates and times as their numbers in digits, pattern values as their digits, texts of a
// text picture cut to its width; without a picture the text unchanged.
std::optional<std::string> deformat(std::string_view shown, std::string_view picture);

} // namespace rt
