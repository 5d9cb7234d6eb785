// The column rules of an imported donation list (dates, "surname, first name", blood groups,
// OIB) and the counter rule of the posting, table by table.

#include "donations/import/columns.h"
#include "donations/import/posting.h"
#include "runtime/core/date.h"
#include "services/donor_counters.h"

#include <gtest/gtest.h>

namespace {

using donations::DonorCounts;

struct DateCase {
    const char* text;
    int day;
    int month;
    int year;
};

class ListDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(ListDates, SplitAtTheSlashOrTheDot) {
    const rt::FixedClockForTests clock(rt::date(6, 1, 2026));
    const DateCase& c = GetParam();
    const std::int32_t expected = c.year == 0 ? 0 : rt::date(c.month, c.day, c.year);
    EXPECT_EQ(donations::listDate(c.text), expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ListDates,
    ::testing::Values(DateCase{"05.03.2024", 5, 3, 2024}, DateCase{"5/3/2024", 5, 3, 2024},
                      DateCase{" 1.5.1980 ", 1, 5, 1980}, DateCase{"1/5/80", 1, 5, 1980},
                      DateCase{"3.2.24", 3, 2, 2024},
                      // A day beyond the month and a month beyond the year carry over.
                      DateCase{"30.02.2013", 2, 3, 2013}, DateCase{"1.13.2023", 1, 1, 2024},
                      // No three numbers: no date.
                      DateCase{"", 0, 0, 0}, DateCase{"Datum", 0, 0, 0}, DateCase{"05.03", 0, 0, 0},
                      DateCase{"a.b.c", 0, 0, 0}, DateCase{"05.03/2024", 0, 0, 0}));

TEST(SheetDates, TakeOnlyTheDot) {
    EXPECT_EQ(donations::sheetDate("15.10.2024"), rt::date(10, 15, 2024));
    EXPECT_EQ(donations::sheetDate("15/10/2024"), 0);
}

struct NameCase {
    const char* text;
    const char* surname;
    const char* firstName;
};

class ListNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ListNames, SurnameCommaFirstName) {
    const NameCase& c = GetParam();
    const auto name = donations::listName(c.text);
    EXPECT_EQ(name.surname, c.surname) << c.text;
    EXPECT_EQ(name.firstName, c.firstName) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, ListNames,
                         ::testing::Values(NameCase{"Horvat, Ana", "Horvat", "Ana"},
                                           NameCase{"Horvat,Ana", "Horvat", "Ana"},
                                           NameCase{"  Horvat,   Ana  ", "Horvat", "Ana"},
                                           NameCase{"Horvat", "Horvat", ""},
                                           NameCase{", Ana", "", "Ana"},
                                           NameCase{"Horvat, Ana, Zagreb", "Horvat", "Ana"},
                                           NameCase{"", "", ""}));

struct GroupCase {
    const char* column;
    const char* group;
};

class ListBloodGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ListBloodGroups, ZeroForTheLetterO) {
    EXPECT_EQ(donations::listBloodGroup(GetParam().column), GetParam().group);
}

INSTANTIATE_TEST_SUITE_P(Columns, ListBloodGroups,
                         ::testing::Values(GroupCase{"O-", "0-"}, GroupCase{"O+", "0+"},
                                           GroupCase{"0+", "0+"}, GroupCase{"A+", "A+"},
                                           GroupCase{"AB-", "AB-"}, GroupCase{"AB+ Rh", "AB+"},
                                           GroupCase{"", ""}));

TEST(SheetBloodGroups, JoinTheGroupAndTheSign) {
    EXPECT_EQ(donations::sheetBloodGroup("O", "-"), "0-");
    EXPECT_EQ(donations::sheetBloodGroup("0", "+"), "0+");
    EXPECT_EQ(donations::sheetBloodGroup("AB", "-"), "AB-");
    EXPECT_EQ(donations::sheetBloodGroup("A", "+"), "A+");
    EXPECT_EQ(donations::sheetBloodGroup("", ""), "");
}

TEST(ListOibs, OnlyAValidOibIsKept) {
    EXPECT_EQ(donations::validOib("12345678903"), "12345678903");
    EXPECT_EQ(donations::validOib(" 69157123450 "), "69157123450");
    EXPECT_EQ(donations::validOib("12345678901"), "");  // wrong check digit
    EXPECT_EQ(donations::validOib("1234567890"), "");   // too short
    EXPECT_EQ(donations::validOib("123456789030"), ""); // too long
    EXPECT_EQ(donations::validOib("1234567890x"), "");
    EXPECT_EQ(donations::validOib("OIB"), "");
}

struct CountCase {
    DonorCounts before;
    std::int32_t total;
    DonorCounts after;
};

class PostedCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(PostedCounts, FollowTheListedTotal) {
    const CountCase& c = GetParam();
    EXPECT_EQ(donations::countsAfterDonation(c.before, c.total), c.after);
}

INSTANTIATE_TEST_SUITE_P(Totals, PostedCounts,
                         ::testing::Values(
                             // carried, recorded -> carried, recorded
                             CountCase{{10, 20}, 30, {9, 21}}, CountCase{{10, 20}, 25, {4, 21}},
                             CountCase{{10, 20}, 15, {0, 15}}, CountCase{{10, 20}, 31, {10, 21}},
                             // A new donor created with the total less one.
                             CountCase{{0, 4}, 5, {0, 5}},
                             // A list without totals only adds the donation.
                             CountCase{{10, 20}, 0, {10, 21}}, CountCase{{0, 0}, 0, {0, 1}}));

TEST(PostedBan, MonthsCarryAndShortMonthsMoveOn) {
    EXPECT_EQ(services::banUntil(rt::date(1, 31, 2024), 3), rt::date(5, 1, 2024));
    EXPECT_EQ(services::banUntil(rt::date(3, 5, 2024), 4), rt::date(7, 5, 2024));
    EXPECT_EQ(services::banUntil(rt::date(11, 30, 2024), 3), rt::date(3, 2, 2025));
}

} // namespace
