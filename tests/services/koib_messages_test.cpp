// What KOIB tells the user when asked to.

#include "procedure_runner.h"
#include "services/donor_rules/koib.h"

#include <gtest/gtest.h>

namespace {

using namespace services_test;

TEST(KoibMessagesTest, TooShortNamesTheNumberOfCharacters) {
    ProcedureRunner runner;
    int result = 0;
    // The text holds 12 characters, but the message reports 10: the digits without the blanks
    // around them.
    const auto boxes = runner.run([&] { result = KOIB(" 6940381587 ", 1); });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(utf8(boxes[0].text),
              "OIB nije upisan cijeli |Dužina OIB-a treba biti 11 znamenki|Upisano je  10");
    EXPECT_EQ(boxes[0].caption, "Kontrola");
    EXPECT_EQ(boxes[0].icon, rt::ui::Icon::Stop);
}

TEST(KoibMessagesTest, AWrongCheckDigitRepeatsTheTextAsPassed) {
    ProcedureRunner runner;
    int result = 0;
    // Eleven characters with a wrong check digit; the message repeats the text as passed, trailing
    // blank included.
    const auto boxes = runner.run([&] { result = KOIB("69403815877 ", 1); });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, "Kontrolna znamenka je neispravna. |Unesite ponovno OIB 69403815877 ");
    EXPECT_EQ(boxes[0].caption, "Kontrola");
}

// A valid number shows nothing. A check with 0 as the second argument, or with the argument left
// out, stays silent whatever the text.
TEST(KoibMessagesTest, AValidOibOrASilentCheckShowsNothing) {
    ProcedureRunner runner;
    const auto boxes = runner.run([] {
        KOIB("69403815878", 1);
        KOIB("123", 0);
        KOIB("69403815877");
    });
    EXPECT_TRUE(boxes.empty());
}

} // namespace
