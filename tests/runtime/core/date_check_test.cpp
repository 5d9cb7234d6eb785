// A date typed or read from a file is taken only when it exists, and within the bound of its
// field (a field that needs a date takes no blank); what is wrong is told with the place, the
// text and how it is wrong.

#include "runtime/core/cp1250.h"
#include "runtime/core/date_check.h"

#include <gtest/gtest.h>

namespace {

using rt::DateBound;

TEST(DateCheck, DatesThatDoNotExistOrLieAfterTodayAreTold) {
    // Today is fixed at 15.06.2026 while clock exists, so UpToToday takes that day and refuses the
    // 16th.
    const rt::FixedClockForTests clock(rt::dayNumberOf(2026, 6, 15));
    const struct {
        const char* text;
        DateBound bound;
        rt::DayNumber date; // 0 with a message: not taken
        const char* told;   // "" taken
    } cases[] = {
        {"15.06.2026", DateBound::UpToToday, rt::dayNumberOf(2026, 6, 15), ""},
        {"", DateBound::UpToToday, 0, ""},
        {"16.06.2026", DateBound::Required, rt::dayNumberOf(2026, 6, 16), ""},
        {"", DateBound::Required, 0,
         "Redak 2, stupac \"Datum rođenja\" datum nije upisan.|"
         "Upišite dan, mjesec i godinu, npr. 15.03.1990."},
        {"16.06.2026", DateBound::Any, rt::dayNumberOf(2026, 6, 16), ""},
        {"16.06.2026", DateBound::UpToToday, 0,
         "Redak 2, stupac \"Datum rođenja\" datum je u budućnosti: \"16.06.2026\"|"
         "Polje prima datume do danas, 15.06.2026."},
        {"01.01.2099", DateBound::UpToToday, 0,
         "Redak 2, stupac \"Datum rođenja\" datum je u budućnosti: \"01.01.2099\"|"
         "Polje prima datume do danas, 15.06.2026."},
        {"31.04.1980", DateBound::Any, 0,
         "Redak 2, stupac \"Datum rođenja\" nije datum: \"31.04.1980\"|"
         "Mjesec 04.1980 ima 30 dana, ne 31."},
        {"45.13.1980", DateBound::UpToToday, 0,
         "Redak 2, stupac \"Datum rođenja\" nije datum: \"45.13.1980\"|Mjesec 13 ne postoji."},
        {"31.04.2024", DateBound::Any, 0,
         "Redak 2, stupac \"Datum rođenja\" nije datum: \"31.04.2024\"|"
         "Mjesec 04.2024 ima 30 dana, ne 31."},
        {"01.01.1800", DateBound::Any, 0,
         "Redak 2, stupac \"Datum rođenja\" nije datum: \"01.01.1800\"|"
         "Godina 1800 nije između 1801 i 9999."},
        {"NE", DateBound::Any, 0,
         "Redak 2, stupac \"Datum rođenja\" nije datum: \"NE\"|"
         "Upišite dan, mjesec i godinu, npr. 15.03.1990."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case uses the picture "@d06." and writes its text as day.month.year.
        const rt::CheckedDate checked = rt::checkDate(c.text, "@d06.", c.bound);
        // The place goes in as cp1250 and the result comes back as UTF-8, so the expected texts
        // stay readable. The refusal and its hint are joined by '|'.
        const std::string told = rt::cp1250ToUtf8(rt::dateRefusal(
            rt::utf8ToCp1250("Redak 2, stupac \"Datum rođenja\""), c.text, checked));
        EXPECT_EQ(told, c.told);
        // A date is taken exactly when the expected refusal is empty. A blank is taken as 0 under
        // UpToToday but refused under Required.
        EXPECT_EQ(checked.date.has_value(), *c.told == '\0');
        if (checked.date) {
            EXPECT_EQ(*checked.date, c.date);
        }
    }
}

TEST(DateCheck, ADayNumberIsHeldToTheBoundAndShownThroughThePicture) {
    const rt::FixedClockForTests clock(rt::dayNumberOf(2026, 6, 15));
    const rt::DayNumber tomorrow = rt::dayNumberOf(2026, 6, 16);
    // A day number is held to the bound just as a typed text is: Any takes tomorrow, and UpToToday
    // refuses it.
    EXPECT_EQ(rt::checkDate(tomorrow, "@d06.", DateBound::Any).date, tomorrow);
    const rt::CheckedDate refused = rt::checkDate(tomorrow, "@d06.", DateBound::UpToToday);
    EXPECT_FALSE(refused.date.has_value());
    // The refusal shows the refused day through the picture as 16.06.2026 and today's bound as
    // 15.06.2026.
    EXPECT_EQ(rt::cp1250ToUtf8(rt::dateRefusal("U polju \"Datum\"", "16.06.2026", refused)),
              "U polju \"Datum\" datum je u budućnosti: \"16.06.2026\"|"
              "Polje prima datume do danas, 15.06.2026.");
    // Day 0 is the blank date: Any takes it as 0, and Required refuses it.
    EXPECT_EQ(rt::checkDate(0, "@d06.", DateBound::Any).date, 0);
    EXPECT_FALSE(rt::checkDate(0, "@d06.", DateBound::Required).date.has_value());
}

} // namespace
