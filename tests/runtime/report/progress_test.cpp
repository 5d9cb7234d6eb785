/*
 * Checks Progress: percent() counts whole percents of done over total and stops at 100, while
 * advance and setDone return true only when that whole percent changes. A cancel made on another
 * thread is seen once that thread has joined.
 */
#include "runtime/report/progress.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using rt::report::Progress;

TEST(ProgressTest, PercentOfAFixedTotalStopsAtAHundred) {
    Progress progress(500);
    EXPECT_EQ(progress.percent(), 0);
    EXPECT_EQ(progress.text(), "0% Completed");
    EXPECT_FALSE(progress.advance(4)); // 0.8 percent is still 0
    EXPECT_TRUE(progress.advance(1));
    EXPECT_EQ(progress.text(), "  1% Completed");
    EXPECT_TRUE(progress.setDone(200));
    EXPECT_EQ(progress.text(), " 40% Completed");
    EXPECT_TRUE(progress.setDone(499));
    EXPECT_EQ(progress.percent(), 99);
    EXPECT_TRUE(progress.setDone(500));
    EXPECT_EQ(progress.text(), "100% Completed");
    // 600 of 500 would be 120 percent, but the cap keeps it at 100, so nothing visible changes and
    // false comes back.
    EXPECT_FALSE(progress.setDone(600));
    EXPECT_EQ(progress.percent(), 100);
}

TEST(ProgressTest, ATotalBelowOneCountsAsOne) {
    // A total of 0 is raised to 1, so one step reaches 100 percent and nothing divides by zero.
    Progress progress(0);
    EXPECT_EQ(progress.total(), 1);
    EXPECT_TRUE(progress.advance());
    EXPECT_EQ(progress.percent(), 100);
}

TEST(ProgressTest, CancelFromAnotherThreadIsSeen) {
    Progress progress;
    EXPECT_FALSE(progress.cancelled());
    std::thread([&] { progress.cancel(); }).join();
    EXPECT_TRUE(progress.cancelled());
}

} // namespace
