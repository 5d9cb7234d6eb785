// The holidays of a year: the fixed days, and Easter Sunday, Easter Monday and Corpus Christi
// computed for any year.

#include "registers/holiday_dates.h"
#include "runtime/core/date.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string shown(rt::DayNumber date) {
    return std::to_string(rt::day(date)) + "." + std::to_string(rt::month(date)) + "." +
           std::to_string(rt::year(date));
}

struct MovableFeasts {
    int year;
    const char* easter;
    const char* easterMonday;
    const char* corpusChristi;
};

class MovableFeastsTest : public testing::TestWithParam<MovableFeasts> {};

TEST_P(MovableFeastsTest, FollowEasterOfTheYear) {
    const MovableFeasts& c = GetParam();
    const auto holidays = registers::holidaysOf(c.year);
    EXPECT_EQ(holidays[2].name, "Uskrs");
    EXPECT_EQ(shown(holidays[2].date), c.easter);
    EXPECT_EQ(holidays[3].name, "Uskrsni ponedjeljak");
    EXPECT_EQ(shown(holidays[3].date), c.easterMonday);
    EXPECT_EQ(holidays[6].name, "Tijelovo");
    EXPECT_EQ(shown(holidays[6].date), c.corpusChristi);
    EXPECT_EQ(rt::weekday(holidays[2].date), 0) << "Easter falls on a Sunday";
    EXPECT_EQ(rt::weekday(holidays[6].date), 4) << "Corpus Christi falls on a Thursday";
}

INSTANTIATE_TEST_SUITE_P(
    Years, MovableFeastsTest,
    testing::Values(MovableFeasts{2021, "4.4.2021", "5.4.2021", "3.6.2021"},
                    // Corpus Christi on Statehood Day
                    MovableFeasts{2024, "31.3.2024", "1.4.2024", "30.5.2024"},
                    // a leap year: Corpus Christi 60 days after Easter across 29 February
                    MovableFeasts{2028, "16.4.2028", "17.4.2028", "15.6.2028"},
                    MovableFeasts{2030, "21.4.2030", "22.4.2030", "20.6.2030"},
                    MovableFeasts{2035, "25.3.2035", "26.3.2035", "24.5.2035"},
                    // the latest and the earliest Easter, and a century that is no leap year
                    MovableFeasts{2038, "25.4.2038", "26.4.2038", "24.6.2038"},
                    MovableFeasts{2285, "22.3.2285", "23.3.2285", "21.5.2285"},
                    MovableFeasts{2000, "23.4.2000", "24.4.2000", "22.6.2000"},
                    MovableFeasts{2100, "28.3.2100", "29.3.2100", "27.5.2100"}));

TEST(HolidaysOfAYear, TheFixedDaysInTheOrderOfTheSeed) {
    const auto holidays = registers::holidaysOf(2031);
    const std::pair<std::size_t, const char*> fixed[] = {
        {0, "1.1.2031"},    {1, "6.1.2031"},    {4, "1.5.2031"},    {5, "30.5.2031"},
        {7, "22.6.2031"},   {8, "5.8.2031"},    {9, "15.8.2031"},   {10, "1.11.2031"},
        {11, "18.11.2031"}, {12, "25.12.2031"}, {13, "26.12.2031"},
    };
    for (const auto& [index, date] : fixed) {
        EXPECT_EQ(shown(holidays[index].date), date) << holidays[index].name;
    }
    EXPECT_EQ(holidays[0].name, "Nova godina");
    EXPECT_EQ(holidays[13].name, "Sveti Stjepan");
}

} // namespace
