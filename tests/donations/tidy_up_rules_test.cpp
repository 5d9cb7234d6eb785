// The blood group joined with the Rh factor by the tidy-up job: the sign is added once.

#include "donations/upkeep/tidy_up_jobs.h"

#include <gtest/gtest.h>

namespace {

TEST(TidyUpRules, TheRhFactorJoinsTheGroupOnlyWhenItHasNoSign) {
    struct Case {
        const char* group;
        const char* rh;
        const char* joined;
    };
    const Case cases[] = {
        {"A  ", "+", "A+"},  {"AB ", "-", "AB-"}, {"A+ ", "+", "A+"},
        {"AB+", "-", "AB+"}, {"0  ", " ", "0"},   {"   ", "+", "+"},
        {"", "", ""},        {"XX ", "+", "XX+"}, {"0- ", "-", "0-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(donations::joinedBloodGroup(c.group, c.rh), c.joined)
            << "'" << c.group << "' '" << c.rh << "'";
    }
}

} // namespace
