/*
 * Converts between day numbers, counted from 28 December 1800, and Gregorian calendar dates, by
 * way of day counts from 1 January 1970 that daysFromCivil and civilFromDays compute and EpochDays
 * shifts. A time of day is packed as hundredths of a second plus one. today() and clock() read the
 * local clock unless the two process-wide atomics hold a value fixed for tests. date() and
 * existingDate() place two-digit years around the year of today(), so their results depend on the
 * current or fixed date.
 */
#include "runtime/core/date.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <limits>

namespace rt {

namespace {

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Built-in division cuts towards zero, so one is taken off when there is a remainder and the
    // signs differ: floorDiv(-1, 400) is 0 - 1 = -1, not 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b) {
    return a - floorDiv(a, b) * b;
}

// Days from 1 January 1970 of a proleptic Gregorian date (month 1 to 12).
constexpr std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // Counts years from March, so a leap day falls at the end of the counted year and January and
    // February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    // Days since 1 March of the shifted year; the 153/5 step yields the month lengths from March
    // on: month 3 gives 0, month 1 (index 10) gives 1532 / 5 = 306.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Traced for 1 January 1970: era 4 and dayOfEra 135080 give 584388 + 135080 = 719468, which
    // the constant cancels to 0.
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

constexpr Civil civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // The three divisions remove the leap days of the era before dividing by 365, so the last day
    // of a leap year does not spill into the next year.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int dayOfMonth = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int monthOfYear = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Adds back the year that daysFromCivil took off for January and February.
    return {yearOfEra + era * 400 + (monthOfYear <= 2 ? 1 : 0), monthOfYear, dayOfMonth};
}

// Day number 0 is 28 December 1800.
constexpr std::int64_t EpochDays = daysFromCivil(1800, 12, 28);

// These asserts tie the header's range constants to EpochDays; changing either side stops the
// build.
static_assert(daysFromCivil(1801, 1, 1) - EpochDays == FirstValidDay);
static_assert(daysFromCivil(9999, 12, 31) - EpochDays == LastValidDay);

// Day number of the first of a month after carrying the month into the years.
constexpr std::int64_t firstOfMonth(std::int64_t year, std::int64_t month) {
    // Month 14 is index 13, one year on and month 2; month 0 is index -1, which floors to the year
    // before and gives month 12.
    const std::int64_t monthIndex = month - 1;
    year += floorDiv(monthIndex, 12);
    return daysFromCivil(year, static_cast<int>(floorMod(monthIndex, 12)) + 1, 1) - EpochDays;
}

// dayNumberOf accepts any int year, whose day count can exceed 32 bits; the result sticks at the
// nearest int32 limit instead of wrapping.
constexpr std::int32_t clampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// INT32_MIN marks "not fixed", so storing it through the test setters releases the fixed value,
// while NoDate (0) can be fixed.
constexpr std::int32_t NotFixed = std::numeric_limits<std::int32_t>::min();
std::atomic<std::int32_t> fixedToday{NotFixed};
std::atomic<std::int32_t> fixedTime{NotFixed};

std::tm localNow(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

} // namespace

bool isLeapYear(int year) noexcept {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year) noexcept {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// With currentYear 2024 and yearsBack 80, first is 1944 and firstCentury 1900: yy 44 gives 1944,
// yy 43 gives 1943, below first, so 2043.
int yearInWindow(int yy, int currentYear, int yearsBack) noexcept {
    const int first = currentYear - yearsBack;
    const int firstCentury = first - static_cast<int>(floorMod(first, 100));
    const int candidate = firstCentury + yy;
    return candidate < first ? candidate + 100 : candidate;
}

DayNumber date(int month, int day, int year) noexcept {
    if (year < 0) {
        return NoDate;
    }
    if (year < 100) {
        // Qualified because the parameter year hides the function rt::year.
        year = yearInWindow(year, rt::year(today()));
    }
    // Computed in 64 bits so a large day cannot overflow before the range check. For 30 February
    // 2013, 1 February plus 29 days is 2 March.
    const std::int64_t result = firstOfMonth(year, month) + day - 1;
    if (result < FirstValidDay || result > LastValidDay) {
        return NoDate;
    }
    return static_cast<DayNumber>(result);
}

DayNumber existingDate(int month, int day, int year) noexcept {
    if (year < 0 || month < 1 || month > 12 || day < 1) {
        return NoDate;
    }
    if (year < 100) {
        // Windowing comes before the length check so the leap year is judged on the full year: 29
        // February with yy 0 and today in 2024 is 2000, a leap year.
        year = yearInWindow(year, rt::year(today()));
    }
    if (day > daysInMonth(month, year)) {
        return NoDate;
    }
    return date(month, day, year);
}

CalendarDate calendarDateOf(DayNumber date) noexcept {
    const Civil civil = civilFromDays(date + EpochDays);
    return {static_cast<int>(civil.year), civil.month, civil.day};
}

DayNumber dayNumberOf(int year, int month, int day) noexcept {
    return clampToInt32(firstOfMonth(year, month) + day - 1);
}

int day(DayNumber date) noexcept {
    return isValidDate(date) ? calendarDateOf(date).day : 0;
}

int month(DayNumber date) noexcept {
    return isValidDate(date) ? calendarDateOf(date).month : 0;
}

int year(DayNumber date) noexcept {
    return isValidDate(date) ? calendarDateOf(date).year : 0;
}

int weekday(DayNumber date) noexcept {
    // A floor modulo keeps negative day numbers within 0 to 6: weekday(-1) is 6.
    return static_cast<int>(floorMod(date, 7));
}

TimeOfDay timeOfDay(int hours, int minutes, int seconds, int hundredths) noexcept {
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
        hundredths < 0 || hundredths > 99) {
        return NoTime;
    }
    // The added one leaves 0 free for NoTime; 23:59:59.99 is 8280000 + 354000 + 5900 + 99 + 1 =
    // 8640000.
    return hours * 360000 + minutes * 6000 + seconds * 100 + hundredths + 1;
}

int hours(TimeOfDay time) noexcept {
    // Each part first subtracts the added one: 8640000 gives 8639999 / 360000 = 23.
    return isValidTime(time) ? (time - 1) / 360000 : 0;
}

int minutes(TimeOfDay time) noexcept {
    return isValidTime(time) ? (time - 1) / 6000 % 60 : 0;
}

int seconds(TimeOfDay time) noexcept {
    return isValidTime(time) ? (time - 1) / 100 % 60 : 0;
}

int hundredths(TimeOfDay time) noexcept {
    return isValidTime(time) ? (time - 1) % 100 : 0;
}

DayNumber today() {
    const std::int32_t fixed = fixedToday.load();
    if (fixed != NotFixed) {
        return fixed;
    }
    const std::tm local = localNow(std::chrono::system_clock::now());
    // tm_year counts from 1900 and tm_mon from 0.
    return dayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

TimeOfDay clock() {
    const std::int32_t fixed = fixedTime.load();
    if (fixed != NotFixed) {
        return fixed;
    }
    const auto now = std::chrono::system_clock::now();
    const std::tm local = localNow(now);
    // The hundredths come from the same now as the local seconds, so both describe one instant.
    const auto sinceSecond = now.time_since_epoch() % std::chrono::seconds(1);
    const int hundredthsNow = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10);
    // A leap second (tm_sec 60) counts as the last second of its minute.
    return timeOfDay(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                     hundredthsNow);
}

void setTodayForTests(DayNumber date) noexcept {
    fixedToday.store(date);
}

void setClockForTests(TimeOfDay time) noexcept {
    fixedTime.store(time);
}

void resetClock() noexcept {
    fixedToday.store(NotFixed);
    fixedTime.store(NotFixed);
}

// With NoTime the time is left as it was, but the destructor still clears both values.
FixedClockForTests::FixedClockForTests(DayNumber date, TimeOfDay time) noexcept {
    setTodayForTests(date);
    if (time != NoTime) {
        setClockForTests(time);
    }
}

FixedClockForTests::~FixedClockForTests() {
    // Clears both fixed values outright rather than restoring earlier ones.
    resetClock();
}

} // namespace rt
