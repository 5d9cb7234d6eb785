/*
 * Checks rt's picture functions against tables of cases. format turns integers, decimals and texts
 * into what a number (@n), date (@d), time (@t), text (@s) or pattern (@p) picture shows. deformat
 * and its typed forms read such text back into the held value, or give nullopt. numberFault says
 * why typed text does not fit a number picture, and parsePicture exposes a picture's parts.
 * Reading cases run under PictureTest's clock so that two-digit years resolve the same way on
 * every run.
 */
#include "runtime/core/picture.h"
#include "tests/support/cp.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>

namespace {

using rt::Decimal;
using rt::format;

// Every literal passed here is a valid number, so value() always has a result.
Decimal dec(const char* text) {
    return Decimal::parse(text).value();
}

// Two-digit years are read in the window around today.
class PictureTest : public ::testing::Test {
protected:
    // Today is 15 June 2024. With no window mark, "43" reads as 2043 and "44" as 1944. ">10"
    // allows ten years ahead (34 gives 2034, 35 gives 1935), and "<10" allows ten years back (14
    // gives 2014, 13 gives 2113).
    rt::FixedClockForTests clock_{rt::dayNumberOf(2024, 6, 15)};
};

// The value is right-aligned in exactly the picture's width, which includes any sign or currency.
// A value that does not fit fills the width with '#'.
TEST(NumberPictures, FormatWholeNumbers) {
    struct Case {
        const char* picture;
        long long value;
        const char* shown;
    };
    // A leading 0 fills with zeros and '*' fills with asterisks. '-' before the width puts the
    // minus in front; after the width, a minus or blank goes at the end, and '(' ')' bracket
    // negatives. A character after the width sets the grouping, where '_' is a blank; '_' before
    // the width turns grouping off. 'b' blanks a zero. In "@n-_5", five digits plus a minus need
    // six places.
    const Case cases[] = {
        {"@n3", 5, "  5"},
        {"@n3", 1234, "###"},      // does not fit
        {"@n5", 1234, "1,234"},    // grouping by default
        {"@n_5", 1234, " 1234"},   // "_" fill: no grouping
        {"@n_6", -1234, " -1234"}, // no sign in the picture: a leading minus all the same
        {"@n05", 42, "00042"},
        {"@n03", 7, "007"},
        {"@n011", 1234567890, "01234567890"},
        {"@n-7", -1234, " -1,234"},
        {"@n7-", -1234, " 1,234-"},
        {"@n7-", 1234, " 1,234 "},
        {"@n(8)", -1234, " (1,234)"},
        {"@n(8)", 1234, "  1,234 "},
        {"@n-08", -45, "-0000045"},
        {"@n09.", 1234, "0.001.234"},
        {"@n9.", 4550000, "4.550.000"},
        {"@n9_", 4550000, "4 550 000"},
        {"@n*9", 45000, "***45,000"},
        {"@n_5b", 0, "     "},
        {"@n_5", 0, "    0"},
        {"@n6.2", 5, "  5.00"},
        {"@n$8", 1234, "  $1,234"},
        {"@n~kn~_8", 1234, "kn  1234"},
        {"@n_8~ kn~", 1234, " 1234 kn"},
        {"@n-_5", -12345, "#####"},
        {"@N_6", 42, "    42"},
        {"  @n_4  ", 42, "  42"},
        {"@n-17.2b", -1234567, "    -1,234,567.00"},
        {"@n_20", -9223372036854775807LL - 1, "-9223372036854775808"},
    };
    // The last case is the smallest long long, which has no positive counterpart, shown in full in
    // 20 places.
    for (const Case& c : cases) {
        EXPECT_EQ(format(c.value, c.picture), c.shown) << c.picture << " of " << c.value;
    }
}

TEST(NumberPictures, FormatDecimals) {
    struct Case {
        const char* picture;
        const char* value;
        const char* shown;
    };
    // '`' makes the decimal separator a comma. With 'v', 45.75 shows its digits 4575 and no
    // separator. In "@n-9-.2", the '-' after the width is the grouping character.
    const Case cases[] = {
        {"@n9.2", "1234.5", " 1,234.50"},
        {"@n-10.2", "-1234.5", " -1,234.50"},
        {"@n10.2-", "-1234.5", " 1,234.50-"},
        {"@n_8.2", "1234.5", " 1234.50"},
        {"@n-12.`2", "-1234.5", "   -1.234,50"},
        {"@n_9`2", "1234.5", "  1234,50"},
        {"@n9_`2", "1234.5", " 1 234,50"},
        {"@n(10.2)", "-5", "    (5.00)"},
        {"@n-17.2b", "0.00", "                 "},
        {"@n-17.2b", "-1234567.89", "    -1,234,567.89"},
        {"@n-15.2b", "1234567.89", "   1,234,567.89"},
        {"@n10.2", "0.5", "      0.50"},
        {"@n_4", "2.50", "   3"}, // halves away from zero
        {"@n_4", "-2.50", "  -3"},
        {"@n_4", "-0.40", "   0"}, // no minus before a zero shown
        {"@n_6.3", "1.25", " 1.250"},
        {"@n_5.1", "9.95", " 10.0"},
        {"@n_4.1", "99.95", "####"},
        {"@n-9.2", "-0.05", "    -0.05"},
        {"@n_9v2", "45.75", "     4575"},
        {"@n-9-.2", "-1234.5", "-1-234.50"},
        {"@n-9.2", "12345678", "#########"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format(dec(c.value), c.picture), c.shown) << c.picture << " of " << c.value;
    }
}

// A text under a number picture is read as a number, blanks around it ignored, and counts as zero
// if it is not one. Without a usable picture the text is unchanged. Under a date picture,
// "79992.75" shows the same day as 79992.
TEST(NumberPictures, FormatTextsByTheirValue) {
    struct Case {
        const char* picture;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"@n_8.2", " 1234.5", " 1234.50"},
        {"@n_5", "  12  ", "   12"},
        {"@n_5", "abc", "    0"}, // a text that is no number counts as 0
        {"@n_5b", "abc", "     "},
        {"", "abc", "abc"},    // no picture: the text unchanged
        {"@x9", "abc", "abc"}, // unknown picture: the text unchanged
        {"@n", "abc", "abc"},  // no width: no picture
        {"@s5", "abcdefg", "abcde"},
        {"@s5", "ab", "ab   "},
        {"@d6.", "79992", " 1.01.2020"},
        {"@d6.", "79992.75", " 1.01.2020"},
        {"@t1", "3240001", " 9:00"},
        {"@p###-###p", "123456", "123-456"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format(c.text, c.picture), c.shown) << c.picture << " of " << c.text;
    }
    // Non-text values under "@s" are first written plainly: 123 is padded to five, and the Decimal
    // keeps its two places. Unsigned and char-sized integers are numbers, so 4000000000 does not
    // wrap and 7 is not a character.
    EXPECT_EQ(format(123LL, "@s5"), "123  ");
    EXPECT_EQ(format(0, "@n_3"), "  0") << "a plain int, even the literal 0, is a number";
    EXPECT_EQ(format(std::uint32_t{4000000000U}, "@n13"), "4,000,000,000");
    EXPECT_EQ(format(static_cast<unsigned char>(7), "@n03"), "007");
    EXPECT_EQ(format(std::string("abc"), "@s4"), "abc ");
    EXPECT_EQ(format(dec("12.50"), "@s6"), "12.50 ");
    EXPECT_EQ(format(-42LL, ""), "-42");
    EXPECT_EQ(format(dec("-0.05"), ""), "-0.05");
}

// A 0 before the style zero-fills the first field. A character after the style replaces the
// separator: '_' gives a blank and '`' a comma. 'b' blanks day 0, and @D is the same as @d. Styles
// 13 to 16 show only month and year, 17 and 18 end with a dot, and 18 spells the month.
TEST(DatePictures, FormatEveryStyle) {
    const rt::DayNumber october15 = rt::dayNumberOf(2024, 10, 15);
    const rt::DayNumber march5 = rt::dayNumberOf(2024, 3, 5);
    struct Case {
        const char* picture;
        rt::DayNumber date;
        std::string shown;
    };
    // Without 'b', day 0 shows every field as zero. 2994626 shows as 31.12.9999, and 2994627, one
    // day later, falls back to the zero form. A window mark changes only reading.
    const Case cases[] = {
        {"@d1", october15, "10/15/24"},
        {"@d1", march5, " 3/05/24"},
        {"@d01", march5, "03/05/24"},
        {"@d2", october15, "10/15/2024"},
        {"@d3", october15, "Oct 15, 2024"},
        {"@d3", march5, "Mar  5, 2024"},
        {"@d4", october15, "October 15, 2024"},
        {"@d5", march5, " 5/03/24"},
        {"@d6", october15, "15/10/2024"},
        {"@d6.", october15, "15.10.2024"},
        {"@d6.", march5, " 5.03.2024"},
        {"@D6.", march5, " 5.03.2024"},
        {"@d06.", march5, "05.03.2024"},
        {"@d6-", march5, " 5-03-2024"},
        {"@d6_", march5, " 5 03 2024"},
        {"@d6`", march5, " 5,03,2024"},
        {"@d7", october15, "15 Oct 24"},
        {"@d8", march5, " 5 Mar 2024"},
        {"@d9", october15, "24/10/15"},
        {"@d10", october15, "2024/10/15"},
        {"@d10-", march5, "2024-03-05"},
        {"@d11", october15, "241015"},
        {"@d12", march5, "20240305"},
        {"@d13", march5, " 3/24"},
        {"@d14", october15, "10/2024"},
        {"@d15", october15, "24/10"},
        {"@d16.", march5, "2024.03"},
        {"@d17", october15, "15.10.2024."},
        {"@d17", march5, "5.3.2024."},
        {"@d017", march5, "05.03.2024."},
        {"@d18", october15, "15. listopada 2024."},
        {"@d18", march5, cp("5. ožujka 2024.")},
        {"@d18", rt::dayNumberOf(2024, 2, 1), cp("1. veljače 2024.")},
        {"@d018", rt::dayNumberOf(2024, 12, 24), cp("24. prosinca 2024.")},
        {"@d6.b", 79992, " 1.01.2020"},
        {"@d6.b", 0, "          "}, // blank for no date
        {"@d06.b", 0, "          "},
        {"@d6.", 0, " 0.00.0000"}, // no date without b: every number zero
        {"@d06.", 0, "00.00.0000"},
        {"@d6.", 2994627, " 0.00.0000"},
        {"@d6.", 2994626, "31.12.9999"},
        {"@d6.", 4, " 1.01.1801"},
        {"@d6.>10", march5, " 5.03.2024"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format(static_cast<long long>(c.date), c.picture), c.shown)
            << c.picture << " of " << c.date;
    }
    EXPECT_EQ(format(Decimal(october15), "@d6."), "15.10.2024");
}

// What a window shows through a picture: a date picture shows no date (0) blank, the same day
// otherwise; other pictures show as they are.
TEST(DatePictures, AWindowShowsNoDateBlank) {
    const struct {
        const char* picture;
        long long value;
        const char* shown;
    } cases[] = {
        {"@d6.", 0, "          "},     {"@d06.", 0, "          "},     {"@d6.b", 0, "          "},
        {"@d6.", 79992, " 1.01.2020"}, {"@d06.", 79992, "01.01.2020"}, {"@d6.>10", 0, "          "},
        {"@n_7", 0, "      0"},        {"@n_7b", 0, "       "},
    };
    for (const auto& c : cases) {
        // shownPicture comes in a text form and a parsed form, and both must agree. It leaves day
        // 0 blank under any date picture, keeps zero fill for real dates, and leaves number
        // pictures as they are.
        EXPECT_EQ(format(c.value, rt::shownPicture(c.picture)), c.shown) << c.picture;
        EXPECT_EQ(rt::formatInteger(c.value, rt::shownPicture(rt::parsePicture(c.picture))),
                  c.shown)
            << c.picture;
    }
}

// Style 1 gives hours and minutes with the hour padded by a blank; 0 zero-fills it and '.'
// replaces the colon. 2 and 5 drop separators, 3 and 6 use AM/PM, 4, 5, 6 and 8 add seconds, and 7
// has no pad. Value 0 shows as 0:00 unless 'b' blanks it.
TEST(TimePictures, FormatEveryStyle) {
    const rt::TimeOfDay morning = rt::timeOfDay(9, 5, 7);
    const rt::TimeOfDay evening = rt::timeOfDay(21, 30);
    struct Case {
        const char* picture;
        rt::TimeOfDay time;
        const char* shown;
    };
    const Case cases[] = {
        {"@t1", morning, " 9:05"},
        {"@t01", morning, "09:05"},
        {"@t1.", morning, " 9.05"},
        {"@t1", evening, "21:30"},
        {"@t2", morning, " 905"},
        {"@t3", morning, " 9:05AM"},
        {"@t3", evening, " 9:30PM"},
        {"@t3", rt::Midnight, "12:00AM"},
        {"@t3", rt::timeOfDay(12, 0), "12:00PM"},
        {"@t4", morning, " 9:05:07"},
        {"@t04.", morning, "09.05.07"},
        {"@t5", morning, " 90507"},
        {"@t6", morning, " 9:05:07AM"},
        {"@t7", morning, "9:05"},
        {"@t8", evening, "21:30:00"},
        {"@t4", rt::LastTimeOfDay, "23:59:59"},
        {"@t4b", 0, "        "},
        {"@t1", 0, " 0:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format(static_cast<long long>(c.time), c.picture), c.shown)
            << c.picture << " of " << c.time;
    }
}

// '#' takes a digit, and '<' takes a digit shown as a blank while it is a leading zero; other
// characters are copied. Too many digits fill with '#', a sign is dropped, and 'b' blanks zero.
TEST(PatternPictures, Format) {
    struct Case {
        const char* picture;
        long long value;
        const char* shown;
    };
    const Case cases[] = {
        {"@p##.##.####p", 15102024, "15.10.2024"},
        {"@P##.##P", 1234, "12.34"},
        {"@p<#-###p", 5123, " 5-123"},
        {"@p<#-###p", 123, " 0-123"},
        {"@p<<<#p", 5, "   5"},
        {"@p<<<#p", 0, "   0"},
        {"@p###p", 1234, "###"},
        {"@p###p", 0, "000"},
        {"@p###pb", 0, "   "},
        {"@p###p", -12, "012"},
        {"@p(###) ###-####p", 5551234567, "(555) 123-4567"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format(c.value, c.picture), c.shown) << c.picture << " of " << c.value;
    }
}

// Each expected value is the held value as text: numbers at the picture's places, day numbers, or
// time numbers. nullopt means the text is refused.
TEST_F(PictureTest, DeformatToTheHeldValue) {
    // Dates take '.', '/', '-' or no separator, short or full years, a trailing dot and month
    // names in any case. Impossible days, month 13, 1800, a missing year and extra fields are
    // refused. Empty text and the zero form read as 0, and styles 14 and 16 give the first of the
    // month.
    const std::string october15 = std::to_string(rt::dayNumberOf(2024, 10, 15));
    const std::string march5 = std::to_string(rt::dayNumberOf(2024, 3, 5));
    // Times take the hour alone, or with minutes and seconds, with any separator or none. 12 AM is
    // midnight, and PM adds twelve only to hours 1 to 11. Hour 24, minute 60, 13PM, trailing words
    // and seven digits are refused.
    const std::string nineOhFive = std::to_string(rt::timeOfDay(9, 5));
    struct Case {
        const char* picture;
        std::string shown;
        std::optional<std::string> value;
    };
    // Blank text gives zero. Grouping must come in threes and use the picture's character. A minus
    // may stand before or after the digits but not between them, while a blank between digits is
    // dropped. At most 17 digits are held: 15 whole digits plus 2 places pass, and 16 plus 2 fail.
    const Case cases[] = {
        // numbers
        {"@n-10.2", " -1,234.50", "-1234.50"},
        {"@n-10.2", "1234.5", "1234.50"},
        {"@n-10.2", "", "0.00"},
        {"@n-10.2", "   ", "0.00"},
        {"@n-12.`2", "   -1.234,50", "-1234.50"},
        {"@n-12.`2", "1234,5", "1234.50"},
        {"@n10.2-", " 1,234.50-", "-1234.50"},
        {"@n(10.2)", "    (5.00)", "-5.00"},
        {"@n5", "1,234", "1234"},
        {"@n_5", "12", "12"},
        {"@n06", "001234", "1234"},
        {"@n_9v2", "     4575", "45.75"},
        {"@n_9v2", "5", "0.05"},
        {"@n~kn~_8", "kn  1234", "1234"},
        {"@n*9", "***45,000", "45000"},
        {"@n-10.2", "1.234", "1.23"},
        {"@n_5", "12a", std::nullopt},
        {"@n_5", "12.5", std::nullopt}, // no decimals in the picture
        {"@n3", "###", std::nullopt},
        {"@n-10.2", "-", std::nullopt},
        {"@n-10.2", "1.2.3", std::nullopt},
        {"@n-9-.2", "-1-234.50", "-1234.50"},
        {"@n-9-.2", "1-234.50", "1234.50"},
        {"@n_25.2", "1000000000000000", std::nullopt}, // 16 digits leave no room for decimals
        {"@n_25.2", "999999999999999", "999999999999999.00"},
        {"@n_25", "99999999999999999", "99999999999999999"},
        {"@n_25", "100000000000000000", std::nullopt},
        // a minus between digits is no sign, and groups are of three digits
        {"@n011b", "01234-567896", std::nullopt},
        {"@n011b", "01234 567896", "1234567896"},
        {"@n-10.2", "12-5", std::nullopt},
        {"@n-10.2", "- 12.5", "-12.50"},
        {"@n3", "2,5", std::nullopt},
        {"@n5", "1,23", std::nullopt},
        {"@n9", "1,234,567", "1234567"},
        {"@n9", "12,34,567", std::nullopt},
        {"@n-10.2", "1,5", std::nullopt},
        {"@n-10.2", "1.234,5", std::nullopt},
        {"@n-12.`2", "1.23,5", std::nullopt},
        // dates
        {"@d6.", "15.10.2024", october15},
        {"@d6.", " 5.03.2024", march5},
        {"@d6.", "5.3.2024", march5},
        {"@d6.", "15.10.24", october15},
        {"@d6.", "15.10.2024.", october15},
        {"@d6.", "15102024", october15},
        {"@d6.", "151024", october15},
        {"@d6.", "5/3/2024", march5},
        {"@d6.", "05-03-2024", march5},
        {"@d6.", "29.02.2024", std::to_string(rt::dayNumberOf(2024, 2, 29))},
        {"@d6.", "", "0"},
        {"@d6.", " 0.00.0000", "0"},
        {"@d6.", "31.02.2024", std::nullopt},
        {"@d6.", "29.02.2023", std::nullopt},
        {"@d6.", "32.01.2024", std::nullopt},
        {"@d6.", "15.13.2024", std::nullopt},
        {"@d6.", "15.10.1800", std::nullopt},
        {"@d6.", "15.10", std::nullopt},
        {"@d6.", "15.10.2024.7", std::nullopt},
        {"@d6.", "a.b.c", std::nullopt},
        {"@d6.", "1510202", std::nullopt},
        {"@d2", "10/15/2024", october15},
        {"@d10-", "2024-10-15", october15},
        {"@d12", "20241015", october15},
        {"@d11", "241015", october15},
        {"@d3", "Oct 15, 2024", october15},
        {"@d3", "oct 15 2024", october15},
        {"@d8", " 5 MAR 2024", march5},
        {"@d8", " 5 Foo 2024", std::nullopt},
        {"@d18", cp("15. listopada 2024."), october15},
        {"@d18", cp("5. Ožujka 2024."), march5},
        {"@d17", "5.3.2024.", march5},
        {"@d14", "10/2024", std::to_string(rt::dayNumberOf(2024, 10, 1))},
        {"@d16", "202410", std::to_string(rt::dayNumberOf(2024, 10, 1))},
        {"@d6.>10", "15.10.34", std::to_string(rt::dayNumberOf(2034, 10, 15))},
        {"@d6.>10", "15.10.35", std::to_string(rt::dayNumberOf(1935, 10, 15))},
        {"@d6.<10", "15.10.13", std::to_string(rt::dayNumberOf(2113, 10, 15))},
        {"@d6.<10", "15.10.14", std::to_string(rt::dayNumberOf(2014, 10, 15))},
        {"@d6.", "15.10.43", std::to_string(rt::dayNumberOf(2043, 10, 15))},
        {"@d6.", "15.10.44", std::to_string(rt::dayNumberOf(1944, 10, 15))},
        // times
        {"@t1", "9:05", nineOhFive},
        {"@t1", " 9:05", nineOhFive},
        {"@t1", "09.05", nineOhFive},
        {"@t1", "0905", nineOhFive},
        {"@t1", "905", nineOhFive},
        {"@t4", "9:05:07", std::to_string(rt::timeOfDay(9, 5, 7))},
        {"@t5", "090507", std::to_string(rt::timeOfDay(9, 5, 7))},
        {"@t3", " 9:05PM", std::to_string(rt::timeOfDay(21, 5))},
        {"@t3", "12:00AM", std::to_string(rt::Midnight)},
        {"@t3", "12:30 pm", std::to_string(rt::timeOfDay(12, 30))},
        {"@t1", "21:30", std::to_string(rt::timeOfDay(21, 30))},
        {"@t1", "9", std::to_string(rt::timeOfDay(9, 0))},
        {"@t1", "", "0"},
        {"@t1", "24:00", std::nullopt},
        {"@t1", "9:60", std::nullopt},
        {"@t3", "13:00PM", std::nullopt},
        {"@t1", "9:05 xy", std::nullopt},
        {"@t1", "1234567", std::nullopt},
        // texts and patterns
        {"@s5", "abcdefg", "abcde"},
        {"@s5", "ab", "ab"},
        {"", "abc", "abc"},
        {"@p##.##.####p", "15.10.2024", "15102024"},
        {"@p##.##.####p", "15102024", "15102024"},
        {"@p##.##.####p", "1x.10.2024", std::nullopt},
        {"@p##.##.####p", "123456789", std::nullopt},
        {"@p<#-###p", " 5-123", "5123"},
        {"@p<#-###p", "", "0"},
    };
    // Text pictures cut without padding. Patterns keep only digits, with or without the literals,
    // and refuse letters or a digit count that does not fit.
    for (const Case& c : cases) {
        EXPECT_EQ(rt::deformat(c.shown, c.picture), c.value)
            << c.picture << " of \"" << c.shown << '"';
    }
}

// Typed forms give nullopt for a picture of another kind or one that does not parse.
// deformatNumber takes any picture: a date gives its day number, the scale follows the picture,
// and an empty picture reads plain text.
TEST_F(PictureTest, TypedDeformatFunctions) {
    EXPECT_EQ(rt::deformatDate("15.10.2024", "@d6."), rt::dayNumberOf(2024, 10, 15));
    EXPECT_EQ(rt::deformatDate("15.10.2024", "@n10"), std::nullopt) << "not a date picture";
    EXPECT_EQ(rt::deformatDate("15.10.2024", "bad"), std::nullopt);
    EXPECT_EQ(rt::deformatTime("9:05", "@t1"), rt::timeOfDay(9, 5));
    EXPECT_EQ(rt::deformatTime("9:05", "@d6"), std::nullopt);
    EXPECT_EQ(rt::deformatNumber("1,234.50", "@n10.2"), dec("1234.50"));
    EXPECT_EQ(rt::deformatNumber("1,234.50", "@n10.2")->scale(), 2);
    EXPECT_EQ(rt::deformatNumber("15.10.2024", "@d6."), Decimal(rt::dayNumberOf(2024, 10, 15)));
    EXPECT_EQ(rt::deformatNumber(" 12.5", ""), dec("12.50"));
    EXPECT_EQ(rt::deformatNumber("12x", ""), std::nullopt);
    EXPECT_EQ(rt::deformatNumber("12x", "@s5"), Decimal(0));
}

// Every date style, with and without zero fill, must read back what it shows. 1944-02-29 and
// 2043-01-01 lie at the two ends of the default window, so short years still return the right
// century.
TEST_F(PictureTest, DatesRoundTripThroughEveryStyle) {
    const rt::DayNumber dates[] = {rt::dayNumberOf(2024, 3, 5), rt::dayNumberOf(1999, 12, 31),
                                   rt::dayNumberOf(2043, 1, 1), rt::dayNumberOf(1944, 2, 29)};
    for (int style = 1; style <= 18; ++style) {
        for (const char* zero : {"", "0"}) {
            const std::string picture = "@d" + std::string(zero) + std::to_string(style) + ".";
            for (rt::DayNumber date : dates) {
                if (style >= 13 && style <= 16) {
                    date =
                        rt::dayNumberOf(rt::year(date), rt::month(date), 1); // month and year only
                }
                const std::string shown = format(static_cast<long long>(date), picture);
                EXPECT_EQ(rt::deformatDate(shown, picture), date)
                    << picture << " \"" << shown << '"';
            }
        }
    }
}

// Only styles 4, 5, 6 and 8 keep seconds, so the expected time drops them for the other styles.
TEST_F(PictureTest, TimesRoundTripThroughEveryStyle) {
    const rt::TimeOfDay times[] = {rt::timeOfDay(0, 0), rt::timeOfDay(9, 5, 7),
                                   rt::timeOfDay(12, 0, 59), rt::timeOfDay(23, 59, 58)};
    for (int style = 1; style <= 8; ++style) {
        const bool withSeconds = style == 4 || style == 5 || style == 6 || style == 8;
        for (const char* zero : {"", "0"}) {
            const std::string picture = "@t" + std::string(zero) + std::to_string(style);
            for (const rt::TimeOfDay time : times) {
                const rt::TimeOfDay expected =
                    withSeconds ? time : rt::timeOfDay(rt::hours(time), rt::minutes(time));
                const std::string shown = format(static_cast<long long>(time), picture);
                EXPECT_EQ(rt::deformatTime(shown, picture), expected)
                    << picture << " \"" << shown << '"';
            }
        }
    }
}

// What is wrong with a typed number that a number picture does not take as it stands.
TEST(NumberPictures, TypedNumbersTheFieldDoesNotTake) {
    using rt::NumberFault;
    // TooBig counts grouping: "@n5" shows 9999 as "9,999", but 10000 needs six places. A minus is
    // refused only by a picture without a sign, and decimals typed under a picture without places
    // are NotWhole whichever separator is used.
    const struct {
        const char* picture;
        const char* typed;
        NumberFault fault;
        const char* largest; // or the example of a separator fault
        // Set only for TooManyDigits: the count typed and the most the picture holds.
        int digits;
        int maxDigits;
    } cases[] = {
        {"@n3", "999", NumberFault::None, "", 0, 0},
        {"@n3", "", NumberFault::None, "", 0, 0},
        {"@n3", "1000", NumberFault::TooBig, "999", 0, 0},
        {"@n4", "1000", NumberFault::TooBig, "999", 0, 0},   // 1000 shows as "1,000"
        {"@n5", "10000", NumberFault::TooBig, "9999", 0, 0}, // 9999 shows as "9,999"
        {"@n_5", "99999", NumberFault::None, "", 0, 0},
        {"@n9.2", "100000", NumberFault::TooBig, "99999.99", 0, 0},
        {"@n3", "-5", NumberFault::Negative, "999", 0, 0},
        {"@n-14", "-5", NumberFault::None, "", 0, 0},
        {"@n-10.2", "-5", NumberFault::None, "", 0, 0},
        {"@n3", "2,5", NumberFault::NotWhole, "", 0, 0},
        {"@n3", "2.5", NumberFault::NotWhole, "", 0, 0},
        {"@n_5", "2,5", NumberFault::NotWhole, "", 0, 0},
        {"@n9.2", "1,5", NumberFault::Separator, "1234.50", 0, 0},
        {"@n-12.`2", "1.5", NumberFault::Separator, "1234,50", 0, 0},
        {"@n011b", "01234-567896", NumberFault::SignInside, "", 0, 0},
        {"@n011b", "0123456789-6", NumberFault::SignInside, "", 0, 0},
        {"@n011b", "01234 567896", NumberFault::None, "", 0, 0},
        {"@n011b", "012345678901", NumberFault::TooManyDigits, "", 12, 11},
        {"@n013b", "123456789012345678901234", NumberFault::TooManyDigits, "", 24, 13},
        {"@n013b", "MB1001", NumberFault::Form, "", 0, 0},
        {"@n3", "12x", NumberFault::Form, "", 0, 0},
        {"@n3", "1 2", NumberFault::None, "", 0, 0},
        // no number picture: nothing to say
        {"@s5", "-5", NumberFault::None, "", 0, 0},
        {"@d06.", "1000", NumberFault::None, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " \"" + c.typed + "\"");
        const rt::NumberFaultOf fault = rt::numberFault(c.typed, c.picture);
        EXPECT_EQ(fault.fault, c.fault);
        if (c.fault == NumberFault::Separator) {
            EXPECT_EQ(fault.example, c.largest);
        } else {
            EXPECT_EQ(fault.largest, c.largest);
        }
        EXPECT_EQ(fault.digits, c.digits);
        EXPECT_EQ(fault.maxDigits, c.maxDigits);
    }
}

// deformatNumber must return exactly the Decimal that format showed under every mark here. The
// widest value fits each width, so no case shows '#'.
TEST(NumberPictures, RoundTrip) {
    const char* pictures[] = {"@n-17.2",  "@n-17.`2", "@n_15.2", "@n15.2-", "@n(16.2)",
                              "@n-15_`2", "@n-015.2", "@n*16.2", "@n_15v2", "@n~EUR~-17.2"};
    const char* values[] = {"0", "0.05", "-0.05", "1234.5", "-1234567.89", "999999999.99"};
    for (const char* picture : pictures) {
        for (const char* text : values) {
            const Decimal value = dec(text);
            const std::string shown = format(value, picture);
            EXPECT_EQ(rt::deformatNumber(shown, picture), value)
                << picture << " \"" << shown << '"';
        }
    }
}

// pictureWidth of a date picture is the length it shows, 10 for "05.03.2024".
TEST(Pictures, ParsedParts) {
    const auto number = rt::parsePicture("@n-12.`2b");
    ASSERT_TRUE(number.has_value());
    const auto& parts = std::get<rt::NumberPicture>(*number);
    EXPECT_EQ(parts.leadingSign, '-');
    EXPECT_EQ(parts.width, 12);
    EXPECT_EQ(parts.grouping, '.');
    EXPECT_EQ(parts.decimalSeparator, ',');
    EXPECT_EQ(parts.places, 2);
    EXPECT_TRUE(parts.blankWhenZero);
    EXPECT_EQ(rt::pictureWidth(*number), 12);
    EXPECT_TRUE(rt::isNumericPicture(*number));

    const auto date = rt::parsePicture("@d06.b");
    ASSERT_TRUE(date.has_value());
    const auto& dateParts = std::get<rt::DatePicture>(*date);
    EXPECT_EQ(dateParts.style, 6);
    EXPECT_TRUE(dateParts.zeroFilled);
    EXPECT_EQ(dateParts.separator, '.');
    EXPECT_TRUE(dateParts.blankWhenNoDate);
    EXPECT_EQ(rt::pictureWidth(*date), 10);

    const auto text = rt::parsePicture("@s100");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(rt::pictureWidth(*text), 100);
    EXPECT_FALSE(rt::isNumericPicture(*text));

    // Refused: no '@', a missing or bad width, trailing letters, date styles outside 1 to 18, time
    // style 9, an unclosed or empty pattern, an unknown kind and a window mark without years.
    for (const char* malformed :
         {"", "@", "@n", "@n0", "@nx5", "@n5x", "@d0", "@d19", "@d6.x", "@t9", "@s", "@s0", "@s5x",
          "@p###", "@pp", "@q5", "n5", "@n999", "@d6>"}) {
        EXPECT_FALSE(rt::parsePicture(malformed).has_value()) << '"' << malformed << '"';
    }
}

} // namespace
