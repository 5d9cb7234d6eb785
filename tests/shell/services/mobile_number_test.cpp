// VRATIBROJMOBA: mobile numbers as typed, in the gateway's form or empty.
#include "shell/services/mobile_number.h"

#include <gtest/gtest.h>

namespace {

TEST(MobileNumber, TypedNumbersInTheGatewaysForm) {
    const struct {
        const char* typed;
        const char* number;
    } cases[] = {
        {"+385 91 234 5678", "385912345678"},
        {"091/234-567", "38591234567"},
        {"9 1234 5678", "385912345678"},
        {"0912345678", "385912345678"},
        {"385912345678", "385912345678"},
        {"  +3850912345678 ", "385912345678"},
        {"01 2345 678", ""},    // ten characters
        {"00385912345678", ""}, // fifteen characters
        {"", ""},
        {"nema", ""},
        {"098 123 4567 ili 099 765 4321", ""}, // digits of the first 19 characters only
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VRATIBROJMOBA(c.typed), c.number) << c.typed;
    }
}

} // namespace
