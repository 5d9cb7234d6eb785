// The date and number rules of the batch corrections.

#include "donations/upkeep/batch_corrections_jobs.h"
#include "runtime/core/date.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchCorrectionRules, ADateMovesBackOneCentury) {
    struct Case {
        int day, month, year;
        int toDay, toMonth, toYear;
    };
    const Case cases[] = {
        {2, 1, 2020, 2, 1, 1920},
        {29, 2, 2024, 29, 2, 1924},
        {29, 2, 2000, 1, 3, 1900}, // 1900 has no 29 February
        {31, 12, 2093, 31, 12, 1993},
    };
    for (const auto& c : cases) {
        // rt::date takes the month first, so each case's day-first fields are reordered here; the
        // streamed day.month.year names the failing case.
        EXPECT_EQ(donations::centuryEarlier(rt::date(c.month, c.day, c.year)),
                  rt::date(c.toMonth, c.toDay, c.toYear))
            << c.day << "." << c.month << "." << c.year;
    }
}

TEST(BatchCorrectionRules, RunningNumbersCountDownFromTheTotalAndStopAtZero) {
    struct Case {
        int total;
        std::size_t index;
        int number;
    };
    // The cases expect total minus index, held between 0 and 65535: {4, 2} gives 2, {1, 5} would
    // be -4 and gives 0, a total of -2 gives 0, and 70000 stops at 65535.
    const Case cases[] = {{4, 0, 4}, {4, 2, 2},  {1, 1, 0},        {1, 5, 0},
                          {0, 0, 0}, {-2, 0, 0}, {70000, 0, 65535}};
    for (const auto& c : cases) {
        EXPECT_EQ(donations::runningNumber(c.total, c.index), c.number)
            << c.total << " " << c.index;
    }
}

} // namespace
