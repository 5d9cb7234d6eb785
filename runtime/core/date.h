#pragma once

// Dates and times of day as the system stores them.
//
// A date is a day number: the number of days since 28 December 1800, so day 4 is
// 1 January 1801 and day 2994626 is 31 December 9999, the last valid date. 0 means no date.
// A time of day is the number of hundredths of a second since midnight plus one, so 1 is
// midnight and 8640000 is 23:59:59.99. 0 means no time.
//
// Today's date and the time of day come from the local clock; tests fix them with
// FixedClockForTests (or setTodayForTests / setClockForTests and resetClock).

#include <cstdint>

namespace rt {

using DayNumber = std::int32_t;
using TimeOfDay = std::int32_t;

inline constexpr DayNumber NoDate = 0;
inline constexpr DayNumber FirstValidDay = 4;      // 1 January 1801
inline constexpr DayNumber LastValidDay = 2994626; // 31 December 9999
inline constexpr TimeOfDay NoTime = 0;
inline constexpr TimeOfDay Midnight = 1;
inline constexpr TimeOfDay LastTimeOfDay = 8640000; // 23:59:59.99

// True for the day numbers of 1 January 1801 to 31 December 9999.
constexpr bool isValidDate(DayNumber day) noexcept {
    return day >= FirstValidDay && day <= LastValidDay;
}

// True for 1 (midnight) to 8640000 (23:59:59.99).
constexpr bool isValidTime(TimeOfDay time) noexcept {
    return time >= Midnight && time <= LastTimeOfDay;
}

// Gregorian leap years: every fourth year, except centuries not divisible by 400.
bool isLeapYear(int year) noexcept;

// 28 to 31 for months 1 to 12; 0 for any other month.
int daysInMonth(int month, int year) noexcept;

// The date built from month, day and year:
// - a year from 0 to 99 is the year with those last two digits that lies between 80 years
//   before and 19 years after the year of today() (with today in 2024: 4 is 2004, 43 is
//   2043, 44 is 1944); a negative year gives 0;
// - a month above 12 carries into the following years, a month of 0 or below into the
//   years before (month 0 is December of the year before, month 14 February of the next);
// - the date is the first day of that month plus day minus one, so day 0 is the last day
//   of the month before and a day past the end of the month carries into the next month
//   (30 February 2013 is 2 March 2013).
// A result before 1 January 1801 or after 31 December 9999 gives 0.
DayNumber date(int month, int day, int year) noexcept;

// The date of day `day` of month `month` only when that day exists: month 1 to 12, day 1 to
// the month's last day, the year windowed as by date(); 0 for any other (nothing carries
// over: 31 April 1980 is no date, where date() gives 1 May 1980).
DayNumber existingDate(int month, int day, int year) noexcept;

// The four-digit year for a two-digit year `yy` (0 to 99) in the window that reaches
// `yearsBack` years back from `currentYear` and 99 - yearsBack years ahead of it.
int yearInWindow(int yy, int currentYear, int yearsBack = 80) noexcept;

// Day of the month (1 to 31), month (1 to 12) and year (1801 to 9999) of a day number.
// A day number outside 1 January 1801 .. 31 December 9999, the date 0 among them, gives
// 0 for all three.
int day(DayNumber date) noexcept;
int month(DayNumber date) noexcept;
int year(DayNumber date) noexcept;

// Year, month and day of any day number on the Gregorian calendar, also outside the valid
// range: 0 is 28 December 1800, -1 is 27 December 1800. For code that does calendar
// arithmetic with day counts rather than dates.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};
CalendarDate calendarDateOf(DayNumber date) noexcept;

// The day number of a calendar date without any carrying or windowing; any year, month
// 1 to 12 and day 1 to 31 are taken arithmetically (the inverse of calendarDateOf).
DayNumber dayNumberOf(int year, int month, int day) noexcept;

// Day of the week: the day number modulo 7 taken as a floor modulo, 0 Sunday, 1 Monday ..
// 6 Saturday (day 4, 1 January 1801, is a Thursday). Defined for every day number.
int weekday(DayNumber date) noexcept;

// The time of day from its parts; 0 when a part is out of range (hours 0-23, minutes and
// seconds 0-59, hundredths 0-99).
TimeOfDay timeOfDay(int hours, int minutes, int seconds = 0, int hundredths = 0) noexcept;

// Parts of a time of day; 0 for a value that is no valid time (0 among them).
int hours(TimeOfDay time) noexcept;
int minutes(TimeOfDay time) noexcept;
int seconds(TimeOfDay time) noexcept;
int hundredths(TimeOfDay time) noexcept;

// Today's date from the local clock (or the date fixed for tests).
DayNumber today();

// The current time of day from the local clock (or the time fixed for tests).
TimeOfDay clock();

// Fix today's date or the time of day for the whole process until resetClock().
void setTodayForTests(DayNumber date) noexcept;
void setClockForTests(TimeOfDay time) noexcept;
void resetClock() noexcept;

// Fixes today's date (and, when given, the time of day) while it lives.
class FixedClockForTests {
public:
    explicit FixedClockForTests(DayNumber date, TimeOfDay time = NoTime) noexcept;
    ~FixedClockForTests();
    FixedClockForTests(const FixedClockForTests&) = delete;
    FixedClockForTests& operator=(const FixedClockForTests&) = delete;
};

} // namespace rt
