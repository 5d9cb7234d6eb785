// VRATIBROJMOBA: mobile numbers as typed, into the gateway's form.

#include "services/donor_rules/mobile_number.h"

#include <gtest/gtest.h>

namespace {

TEST(MobileNumber, TypedNumbersTakeTheGatewaysForm) {
    struct Case {
        const char* typed;
        const char* number;
    };
    const Case cases[] = {
        // international
        {"+385 91 234 5678", "385912345678"},
        {"385912345678", "385912345678"},
        {"+385 091 234 5678", "385912345678"},
        {"00385912345678", ""}, // the international prefix is not recognised: 15 characters
        // national
        {"0912345678", "385912345678"},
        {"9 1234 5678", "385912345678"},
        {"  098 765 432 ", "38598765432"},
        // slashes and dashes
        {"091/234-567", "38591234567"},
        {"091/234-5678", "385912345678"},
        {"+385-91-234-5678", "385912345678"},
        // landlines, too long, nonsense
        {"01 2345 678", ""},
        {"0912345678901", ""},
        {"nema", ""},
        // empty
        {"", ""},
        {"     ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VRATIBROJMOBA(c.typed), c.number) << "'" << c.typed << "'";
    }
}

} // namespace
