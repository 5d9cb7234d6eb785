/*
 * Tests the rt date and time helpers. Day numbers count days so that 28 December 1800 is 0, 1
 * January 1801 is the first valid day 4 and 31 December 9999 is 2994626. The suite covers date(),
 * which maps two-digit years into a window around today and then carries months and days over, and
 * existingDate(), which refuses what date() would carry. It also covers the part accessors, leap
 * years, weekdays, times of day in hundredths, and the test clock. Tests that depend on today use
 * DateTest, whose fixture fixes today at 15 June 2024 for the length of each test.
 */
#include "runtime/core/date.h"

#include <gtest/gtest.h>

namespace {

using rt::CalendarDate;
using rt::date;
using rt::DayNumber;

// Today in the middle of 2024 for the two-digit year window.
constexpr DayNumber FifteenthOfJune2024 = 81619;

class DateTest : public ::testing::Test {
protected:
    // Held for the fixture's lifetime, so every DateTest sees the same today and the two-digit
    // window 1944 to 2043.
    rt::FixedClockForTests clock_{FifteenthOfJune2024};
};

TEST_F(DateTest, FixedTodayIsTheDayItNames) {
    EXPECT_EQ(rt::today(), date(6, 15, 2024));
}

TEST_F(DateTest, KnownDayNumbers) {
    struct Case {
        int month, day, year;
        DayNumber expected;
    };
    // 1900 has no 29 February: 36222 - 36163 = 59 days, which is 31 for January plus 28 for
    // February.
    const Case cases[] = {
        {1, 1, 1801, 4},                              // the first valid date
        {12, 31, 9999, 2994626},                      // the last valid date
        {12, 18, 2011, 77056},                        // the cut-over day of the donation counts
        {1, 1, 2020, 79992},                          // the first day of the century job
        {1, 1, 1900, 36163},     {3, 1, 1900, 36222}, // 1900 has no 29 February
        {3, 1, 2000, 72747},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(date(c.month, c.day, c.year), c.expected)
            << c.day << "." << c.month << "." << c.year;
    }
}

TEST_F(DateTest, CarriesMonthsAndDays) {
    struct Case {
        int month, day, year;
        CalendarDate expected;
    };
    // Month 25 of 2022 lies two years and one month on, so it becomes January 2024. For 2 30 2013,
    // February 2013 has 28 days, so day 30 is two days past its end, giving 2 March.
    const Case cases[] = {
        {13, 1, 2023, {2024, 1, 1}},
        {25, 1, 2022, {2024, 1, 1}},
        {0, 1, 2024, {2023, 12, 1}}, // month 0 is December of the year before
        {-1, 15, 2024, {2023, 11, 15}},
        {-12, 15, 2024, {2022, 12, 15}},
        {3, 0, 2024, {2024, 2, 29}}, // day 0 is the last day of the month before
        {3, 0, 2023, {2023, 2, 28}},
        {1, 0, 2024, {2023, 12, 31}},
        {1, -1, 2024, {2023, 12, 30}},
        {2, 30, 2013, {2013, 3, 2}}, // a day past the end carries into the next month
        {1, 32, 2024, {2024, 2, 1}},
        {1, 366, 2024, {2024, 12, 31}},
        {1, 367, 2024, {2025, 1, 1}},
        // the ban dates: month of the last donation plus the months of the ban
        {10 + 4, 15, 2011, {2012, 2, 15}},
        {8 + 4, 31, 2011, {2011, 12, 31}},
        {1 + 3, 31, 2011, {2011, 5, 1}},
        {11 + 3, 30, 2011, {2012, 3, 1}},
        {11 + 3, 30, 2012, {2013, 3, 2}},
        {3, 0, 0, {2000, 2, 29}}, // a donor without donations: month 3, day 0, year 0
        {4, 0, 0, {2000, 3, 31}},
    };
    for (const Case& c : cases) {
        const DayNumber result = date(c.month, c.day, c.year);
        EXPECT_EQ(rt::calendarDateOf(result), c.expected)
            << "date(" << c.month << ", " << c.day << ", " << c.year << ")";
    }
}

TEST_F(DateTest, TwoDigitYearsLieFrom80YearsBackTo19Ahead) {
    struct Case {
        int yy;
        int expected;
    };
    // With today in 2024, two-digit years 0 to 43 fall in 2000 to 2043, and 44 to 99 in 1944 to
    // 1999.
    const Case cases[] = {{0, 2000}, {24, 2024}, {43, 2043}, {44, 1944}, {99, 1999}};
    for (const Case& c : cases) {
        EXPECT_EQ(rt::year(date(1, 1, c.yy)), c.expected) << c.yy;
    }
    EXPECT_EQ(rt::year(date(13, 1, 99)), 2000) << "the window applies before the months carry";
    EXPECT_EQ(rt::year(date(1, 1, 100)), 0) << "100 is a four-digit year before 1801";
}

// A day that its month does not have, month 0 or 13, day 0 are no date; nothing carries over.
TEST_F(DateTest, ExistingDateCarriesNothingOver) {
    struct Case {
        int month, day, year;
        DayNumber expected;
    };
    // existingDate still applies the two-digit window, as 24 and 44 show, and keeps the same range
    // limits of 1801 to 9999.
    const Case cases[] = {
        {4, 30, 1980, date(4, 30, 1980)},
        {4, 31, 1980, 0},
        {2, 29, 2024, date(2, 29, 2024)},
        {2, 29, 2023, 0},
        {2, 29, 1900, 0},
        {2, 29, 2000, date(2, 29, 2000)},
        {13, 1, 1980, 0},
        {0, 1, 1980, 0},
        {1, 0, 1980, 0},
        {12, 32, 1980, 0},
        {3, 5, 24, date(3, 5, 2024)},
        {3, 5, 44, date(3, 5, 1944)},
        {12, 31, 9999, 2994626},
        {1, 1, 10000, 0},
        {12, 31, 1800, 0},
        {1, 1, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::existingDate(c.month, c.day, c.year), c.expected)
            << c.day << "." << c.month << "." << c.year;
    }
}

TEST(TwoDigitYearWindow, MovesWithTheCurrentYear) {
    // The optional third argument is how far back the window reaches, 80 when left out. From 2090
    // the window is 2010 to 2109, so 9 maps to 2109 and 10 to 2010. With 10 years back from 2024
    // it is 2014 to 2113.
    EXPECT_EQ(rt::yearInWindow(9, 2090), 2109);
    EXPECT_EQ(rt::yearInWindow(10, 2090), 2010);
    EXPECT_EQ(rt::yearInWindow(13, 2024, 10), 2113);
    EXPECT_EQ(rt::yearInWindow(14, 2024, 10), 2014);
    EXPECT_EQ(rt::yearInWindow(34, 2024, 89), 2034);
    EXPECT_EQ(rt::yearInWindow(35, 2024, 89), 1935);
}

TEST_F(DateTest, DatesOutsideTheValidRangeAreNoDate) {
    // Out-of-range results give 0, the no-date value. This includes month 13 of 9999, which would
    // carry past the last valid day, and 1000, which is taken as a four-digit year before 1801.
    EXPECT_EQ(date(12, 31, 1800), 0);
    EXPECT_EQ(date(1, 1, 10000), 0);
    EXPECT_EQ(date(13, 1, 9999), 0);
    EXPECT_EQ(date(1, 1, -5), 0);
    EXPECT_EQ(date(1, 1, 1000), 0);
}

TEST(DateParts, ZeroForDayNumbersOutsideTheValidRange) {
    // Day numbers 1 to 3 lie before the first valid day 4, and 2994627 is one past the last, so
    // their parts read 0.
    for (const DayNumber outside : {0, 1, 3, -5, 2994627, 2147483647}) {
        EXPECT_EQ(rt::day(outside), 0) << outside;
        EXPECT_EQ(rt::month(outside), 0) << outside;
        EXPECT_EQ(rt::year(outside), 0) << outside;
    }
    EXPECT_EQ(rt::day(4), 1);
    EXPECT_EQ(rt::month(4), 1);
    EXPECT_EQ(rt::year(4), 1801);
}

TEST(DateParts, CalendarDateOfAnyDayNumber) {
    // calendarDateOf also works outside the valid range: day 0 is 28 December 1800 and negative
    // numbers count further back.
    EXPECT_EQ(rt::calendarDateOf(0), (CalendarDate{1800, 12, 28}));
    EXPECT_EQ(rt::calendarDateOf(-1), (CalendarDate{1800, 12, 27}));
    EXPECT_EQ(rt::calendarDateOf(63), (CalendarDate{1801, 3, 1}));
    EXPECT_EQ(rt::dayNumberOf(1800, 12, 28), 0);
    EXPECT_EQ(rt::dayNumberOf(1801, 3, 1), 63);
}

TEST(DateParts, EveryValidDayRoundTrips) {
    // Walks all 2994623 valid day numbers, checking that each is a real date that maps back to
    // itself and that consecutive numbers are consecutive days. previous starts at 3 so the first
    // step, to day 4, passes.
    DayNumber previous = 3;
    for (DayNumber dayNumber = rt::FirstValidDay; dayNumber <= rt::LastValidDay; ++dayNumber) {
        const int d = rt::day(dayNumber);
        const int m = rt::month(dayNumber);
        const int y = rt::year(dayNumber);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, rt::daysInMonth(m, y));
        ASSERT_EQ(rt::dayNumberOf(y, m, d), dayNumber);
        ASSERT_EQ(dayNumber - previous, 1);
        previous = dayNumber;
    }
}

TEST(LeapYears, GregorianRules) {
    struct Case {
        int year;
        bool leap;
    };
    const Case cases[] = {{1900, false}, {2000, true}, {2024, true}, {2023, false},
                          {2100, false}, {2400, true}, {1804, true}, {1801, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(rt::isLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(rt::daysInMonth(2, c.year), c.leap ? 29 : 28) << c.year;
    }
    EXPECT_EQ(rt::daysInMonth(4, 2024), 30);
    EXPECT_EQ(rt::daysInMonth(12, 2024), 31);
    // Months outside 1 to 12 have 0 days.
    EXPECT_EQ(rt::daysInMonth(13, 2024), 0);
    EXPECT_EQ(rt::daysInMonth(0, 2024), 0);
}

TEST_F(DateTest, WeekdayIsTheDayNumberModuloSeven) {
    // Weekday is the day number modulo 7, with 0 for Sunday, so day 4 is a Thursday.
    EXPECT_EQ(rt::weekday(4), 4) << "1 January 1801 was a Thursday";
    EXPECT_EQ(rt::weekday(date(5, 2, 2022)), 1) << "2 May 2022 was a Monday";
    EXPECT_EQ(rt::weekday(date(5, 5, 2022)), 4) << "5 May 2022 was a Thursday";
    EXPECT_EQ(rt::weekday(date(6, 15, 2024)), 6) << "15 June 2024 was a Saturday";
    EXPECT_EQ(rt::weekday(date(6, 16, 2024)), 0) << "16 June 2024 was a Sunday";
    EXPECT_EQ(rt::weekday(0), 0);
    EXPECT_EQ(rt::weekday(-1), 6) << "a floor modulo also below 0";
    EXPECT_EQ(rt::weekday(-7), 0);
}

TEST(TimeOfDay, PartsAndLimits) {
    EXPECT_EQ(rt::timeOfDay(0, 0), rt::Midnight);
    EXPECT_EQ(rt::timeOfDay(23, 59, 59, 99), rt::LastTimeOfDay);
    const rt::TimeOfDay time = rt::timeOfDay(9, 5, 7, 42);
    // A time of day is hundredths of a second since midnight plus one. For 9:05:07.42 that is
    // 3240000 + 30000 + 700 + 42 + 1 = 3270743.
    EXPECT_EQ(time, 9 * 360000 + 5 * 6000 + 7 * 100 + 42 + 1);
    EXPECT_EQ(rt::hours(time), 9);
    EXPECT_EQ(rt::minutes(time), 5);
    EXPECT_EQ(rt::seconds(time), 7);
    EXPECT_EQ(rt::hundredths(time), 42);
    EXPECT_EQ(rt::hours(rt::LastTimeOfDay), 23);
    EXPECT_EQ(rt::hundredths(rt::LastTimeOfDay), 99);
}

TEST(TimeOfDay, InvalidPartsGiveNoTime) {
    EXPECT_EQ(rt::timeOfDay(24, 0), rt::NoTime);
    EXPECT_EQ(rt::timeOfDay(0, 60), rt::NoTime);
    EXPECT_EQ(rt::timeOfDay(0, 0, 60), rt::NoTime);
    EXPECT_EQ(rt::timeOfDay(0, 0, 0, 100), rt::NoTime);
    EXPECT_EQ(rt::timeOfDay(-1, 0), rt::NoTime);
    // 0, -1 and one past the last time all count as outside, so their parts read 0.
    for (const rt::TimeOfDay outside : {0, -1, rt::LastTimeOfDay + 1}) {
        EXPECT_EQ(rt::hours(outside), 0) << outside;
        EXPECT_EQ(rt::minutes(outside), 0) << outside;
    }
}

TEST(Clock, FixedForTestsAndReleasedAfterwards) {
    {
        // The fixed clock sets both today (day 5) and the time, and leaving its scope restores the
        // local clock.
        const rt::FixedClockForTests fixed(5, rt::timeOfDay(10, 30));
        EXPECT_EQ(rt::today(), 5);
        EXPECT_EQ(rt::clock(), rt::timeOfDay(10, 30));
    }
    EXPECT_NE(rt::today(), 5) << "the local clock is back";
    EXPECT_TRUE(rt::isValidDate(rt::today()));
    EXPECT_TRUE(rt::isValidTime(rt::clock()));
    // setTodayForTests fixes only today and holds until resetClock, which is called so that later
    // tests see the local clock.
    rt::setTodayForTests(FifteenthOfJune2024);
    EXPECT_EQ(rt::today(), FifteenthOfJune2024);
    rt::resetClock();
}

} // namespace
