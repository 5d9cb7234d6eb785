// The 100 scroll-bar stops of a browse over a numeric key.

#include "services/desktop/scroll_stops.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Sets up the stops between low and high, then draws a hundred of them, leaving the stop state in
// place so the caller can keep drawing on the same thread.
std::vector<double> hundredStops(double low, double high) {
    SETUPREALSTOPS(low, high);
    std::vector<double> stops;
    for (int i = 0; i < 100; ++i) {
        stops.push_back(NEXTREALSTOP());
    }
    return stops;
}

TEST(ScrollStopsTest, OneToHundredGivesEveryWholeNumber) {
    const auto stops = hundredStops(1, 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_DOUBLE_EQ(stops[static_cast<std::size_t>(i)], i + 1.0);
    }
}

// An uneven range still gives exactly the low value first and the high value last, compared
// without tolerance.
TEST(ScrollStopsTest, TheLastStopIsExactlyTheHighValue) {
    const auto stops = hundredStops(0.1, 1000.3);
    EXPECT_EQ(stops.front(), 0.1);
    EXPECT_EQ(stops.back(), 1000.3);
}

TEST(ScrollStopsTest, EqualLimitsGiveOneValue) {
    for (const double stop : hundredStops(10, 10)) {
        EXPECT_EQ(stop, 10);
    }
}

// From 99 down to 0 the step is minus one: 99, then 98, and 0 as the hundredth stop.
TEST(ScrollStopsTest, AHighBelowTheLowGivesDescendingStops) {
    const auto stops = hundredStops(99, 0);
    EXPECT_EQ(stops[0], 99);
    EXPECT_DOUBLE_EQ(stops[1], 98);
    EXPECT_EQ(stops[99], 0);
}

// After the hundred stops from 1 to 100, one more call adds the same step again, giving 101.
TEST(ScrollStopsTest, AHundredAndFirstCallGoesOnWithTheStep) {
    hundredStops(1, 100);
    EXPECT_DOUBLE_EQ(NEXTREALSTOP(), 101);
}

// The other thread sets up and draws its own stops, yet this thread still gets 2 after 1, so each
// thread keeps its own stop state.
TEST(ScrollStopsTest, EachThreadHasItsOwnStops) {
    SETUPREALSTOPS(1, 100);
    EXPECT_EQ(NEXTREALSTOP(), 1);
    std::thread other([] {
        SETUPREALSTOPS(500, 600);
        NEXTREALSTOP();
    });
    other.join();
    EXPECT_DOUBLE_EQ(NEXTREALSTOP(), 2);
}

} // namespace
