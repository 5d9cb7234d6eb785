// The widest value a picture typically shows: what a column showing it must have room for.

#include "runtime/core/widest_value.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* picture;
    std::optional<std::string> widest;
};

TEST(WidestValue, NumbersAtFullWidthDatesTimesPatternsAndCodes) {
    const std::vector<Case> cases = {
        {"@n_7", "9999999"},
        {"@n5", "9,999"},              // the grouping takes a place of the five
        {"@n-8.2", "-999.00"},         // signed: the minus counts
        {"@n011b", "99999999999"},     // an OIB
        {"@d06.b", "28.01.2026"},      // two-digit day and month
        {"@d4", "September 28, 2026"}, // the longest month name
        {"@t4", "23:58:58"},
        {"@p##.##p", "99.99"},
        {"@s5", "99999"},          // a postcode kept as text
        {"@s13", "9999999999999"}, // the longest code
        {"@s14", std::nullopt},    // a name or a note: shown as far as its column reaches
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::widestValue(c.picture), c.widest) << c.picture;
    }
}

} // namespace
