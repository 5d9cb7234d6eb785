// The rules of the donation ban and of the award states, as tables of cases.

#include "runtime/core/date.h"
#include "services/donor_rules/donor_counters.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct BanCase {
    const char* name;
    std::int32_t lastDonation;
    int months;
    std::int32_t banUntil;
};

// Each case runs with today pinned in SetUp and restored in TearDown, so no result can depend on
// the day the suite runs or leak the pinned date into later suites.
class BanDateTest : public ::testing::TestWithParam<BanCase> {
protected:
    void SetUp() override { rt::setTodayForTests(rt::dayNumberOf(2024, 6, 15)); }
    void TearDown() override { rt::resetClock(); }
};

// The table checks four things: the month moves on by the given count, the year carries past
// December, and a day the target month lacks spills into the next month. For example, 31 January
// plus 3 months names 31 April, which becomes 1 May. 30 November 2012 plus 3 months names 30
// February 2013, which becomes 2 March because that February has 28 days.
TEST_P(BanDateTest, MovesTheMonthOnAndCarriesTheDay) {
    EXPECT_EQ(services::banUntil(GetParam().lastDonation, GetParam().months), GetParam().banUntil);
}

// Builds the day number for a calendar date, so the cases can be read as dates.
std::int32_t ymd(int year, int month, int day) {
    return rt::dayNumberOf(year, month, day);
}

// With no donation on record (0), the expected results are the fixed dates listed, one for each
// month count, and not dates counted from a real donation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BanDateTest,
    ::testing::Values(
        BanCase{"FifteenthOfOctoberPlusFour", ymd(2011, 10, 15), 4, ymd(2012, 2, 15)},
        BanCase{"LastOfAugustPlusFour", ymd(2011, 8, 31), 4, ymd(2011, 12, 31)},
        BanCase{"ThirtyFirstOfAprilCarries", ymd(2011, 1, 31), 3, ymd(2011, 5, 1)},
        BanCase{"ThirtiethOfFebruaryOfALeapYear", ymd(2011, 11, 30), 3, ymd(2012, 3, 1)},
        BanCase{"ThirtiethOfFebruaryOfACommonYear", ymd(2012, 11, 30), 3, ymd(2013, 3, 2)},
        BanCase{"DecemberPlusTwelveCarriesOnce", ymd(2011, 12, 5), 12, ymd(2012, 12, 5)},
        BanCase{"DecemberPlusThirteenCarriesFurther", ymd(2011, 12, 5), 13, ymd(2013, 1, 5)},
        BanCase{"NoMonthsKeepsTheDate", ymd(2020, 2, 29), 0, ymd(2020, 2, 29)},
        BanCase{"NoDonationsThreeMonths", 0, 3, ymd(2000, 2, 29)},
        BanCase{"NoDonationsFourMonths", 0, 4, ymd(2000, 3, 31)}),
    [](const auto& info) { return std::string(info.param.name); });

struct StateCase {
    const char* name;
    std::int32_t minimum;
    std::int32_t donations;
    const char* current;
    const char* state;
};

// The award state follows from the minimum, the donation count and the current state, in that
// order of arguments.
class AwardStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(AwardStateTest, FollowsTheMinimumAndKeepsAReceivedAward) {
    EXPECT_EQ(services::awardState(GetParam().minimum, GetParam().donations, GetParam().current),
              GetParam().state);
}

// The cases show these rules. A count at or above the minimum gives "NE", and a count below it
// gives "XX". An empty or all-blank current state counts as new. A current "DA" stays "DA" only
// while the count still reaches the minimum, so 9 against 10 drops it to "XX".
INSTANTIATE_TEST_SUITE_P(Cases, AwardStateTest,
                         ::testing::Values(StateCase{"NewBelowMinimum", 10, 9, "", "XX"},
                                           StateCase{"NewAtMinimum", 10, 10, "", "NE"},
                                           StateCase{"NewAboveMinimum", 10, 11, "  ", "NE"},
                                           StateCase{"NotDueBecomesDue", 10, 10, "XX", "NE"},
                                           StateCase{"DueStaysDue", 10, 25, "NE", "NE"},
                                           StateCase{"ReceivedStaysReceived", 10, 10, "DA", "DA"},
                                           StateCase{"ReceivedNoLongerDue", 10, 9, "DA", "XX"},
                                           StateCase{"DueNoLongerDue", 10, 0, "NE", "XX"},
                                           StateCase{"NotDueStaysNotDue", 75, 74, "XX", "XX"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
