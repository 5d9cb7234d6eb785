// The day texts of the postcards: Croatian month and weekday names, and the four places of a
// drive's working days with holidays skipped.

#include "reports/lists/postcard_preparation.h"
#include "runtime/core/cp1250.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using reports::postcardDays;
using reports::postcardDayText;

std::string utf8(const std::string& cp1250) {
    return rt::cp1250ToUtf8(cp1250);
}

TEST(PostcardDays, DayTextsInCroatian) {
    const struct {
        int year, month, day;
        const char* text;
    } cases[] = {
        {2022, 5, 2, "02. svibanj 2022. ponedjeljak"}, {2022, 5, 5, "05. svibanj 2022. četvrtak"},
        {2023, 1, 1, "01. siječanj 2023. nedjelja"},   {2024, 2, 29, "29. veljača 2024. četvrtak"},
        {1801, 1, 1, "01. siječanj 1801. četvrtak"},   {2026, 12, 19, "19. prosinac 2026. subota"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(postcardDayText(rt::dayNumberOf(c.year, c.month, c.day))), c.text);
    }
    EXPECT_EQ(utf8(reports::DANUTJEDNU(-1)), "subota"); // 27 December 1800
    EXPECT_EQ(utf8(reports::MJESECUGODINI(0)), "prosinac");
}

TEST(PostcardDays, OneDayTwoHolidaysAndLongDrives) {
    const rt::DayNumber monday = rt::dayNumberOf(2022, 5, 2);
    const auto none = [](rt::DayNumber) { return false; };
    auto days = postcardDays(monday, monday, none);
    EXPECT_EQ(utf8(days[0]), "02. svibanj 2022. ponedjeljak");
    EXPECT_EQ(days[1], "");
    EXPECT_EQ(days[3], "");
    // Six working days: the first three and the sixth.
    days = postcardDays(monday, monday + 5, none);
    EXPECT_EQ(utf8(days[0]), "02. svibanj 2022. ponedjeljak");
    EXPECT_EQ(utf8(days[2]), "04. svibanj 2022. srijeda");
    EXPECT_EQ(utf8(days[3]), "07. svibanj 2022. subota");
    // A holiday on Tuesday drops that day.
    const std::set<rt::DayNumber> holidays = {monday + 1};
    days = postcardDays(monday, monday + 2, [&](rt::DayNumber d) { return holidays.contains(d); });
    EXPECT_EQ(utf8(days[0]), "02. svibanj 2022. ponedjeljak");
    EXPECT_EQ(utf8(days[1]), "04. svibanj 2022. srijeda");
    EXPECT_EQ(days[2], "");
    // Every day a holiday: nothing.
    days = postcardDays(monday, monday + 2, [](rt::DayNumber) { return true; });
    EXPECT_EQ(days, (std::array<std::string, 4>{}));
}

} // namespace
