// The OIB check, silent (the messages are tested with the windows).

#include "services/donor_rules/koib.h"

#include <gtest/gtest.h>

namespace {

struct OibCase {
    const char* name;
    const char* oib;
    int result;
};

class KoibTest : public ::testing::TestWithParam<OibCase> {};

TEST_P(KoibTest, ChecksSilently) {
    // Both calls are checked because the one-argument call must behave as a silent check.
    EXPECT_EQ(KOIB(GetParam().oib), GetParam().result);
    EXPECT_EQ(KOIB(GetParam().oib, 0), GetParam().result);
}

// Only the first eleven characters count, so trailing blanks and anything after the eleventh are
// ignored. A leading blank shifts every digit by one place and spoils the check. A non-digit among
// the first ten counts as 0, but a non-digit in the check position never matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, KoibTest,
    ::testing::Values(OibCase{"Valid", "69403815878", 0}, OibCase{"ValidOther", "12345678903", 0},
                      OibCase{"WrongCheckDigit", "69403815877", 1},
                      OibCase{"CheckOfTenCountsAsZero", "10000000000", 0},
                      OibCase{"CheckOfTenIsNotTen", "10000000001", 1},
                      OibCase{"TenDigits", "6940381587", 1}, OibCase{"Empty", "", 1},
                      OibCase{"TrailingBlanksIgnored", "69403815878   ", 0},
                      OibCase{"CharactersAfterTheEleventhIgnored", "69403815878xyz", 0},
                      OibCase{"LeadingBlankMovesThePositions", " 69403815878", 1},
                      OibCase{"NonDigitCountsAsZero", "1x000000000", 0},
                      OibCase{"NonDigitCheckCharacter", "6940381587x", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case gives the ten leading digits and expects the eleventh. The third case expects 0, the
// same value the CheckOfTenCountsAsZero case accepts.
TEST(OibCheckDigitTest, FollowsIso7064Mod1110) {
    EXPECT_EQ(oibCheckDigit({6, 9, 4, 0, 3, 8, 1, 5, 8, 7}), 8);
    EXPECT_EQ(oibCheckDigit({1, 2, 3, 4, 5, 6, 7, 8, 9, 0}), 3);
    EXPECT_EQ(oibCheckDigit({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0);
}

} // namespace
