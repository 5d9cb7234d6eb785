// The column rules of an imported donation list (dates, "surname, first name", blood groups,
// OIB) and the counter rule of the posting, table by table.

#include "donations/import/columns.h"
#include "donations/import/posting.h"
#include "donations/import/reading.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "services/donor_rules/donor_counters.h"
#include "tests/runtime/files/temp_folder.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

using donations::DonorCounts;

struct DateCase {
    const char* text;
    int day;
    int month;
    int year;
};

class ListDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(ListDates, SplitAtTheSlashOrTheDotAndNothingCarriesOver) {
    // The clock is pinned to 1 June 2026 (rt::date takes month, day, year), so that every reading,
    // including the two-digit years of "1/5/80" and "3.2.24", is checked against the same today
    // whatever day the test runs.
    const rt::FixedClockForTests clock(rt::date(6, 1, 2026));
    const DateCase& c = GetParam();
    const donations::ReadDate read = donations::listDate(c.text);
    // A year of 0 marks a text that must yield no date. The day is then 0, and wrong is set only
    // when the trimmed text is not empty, so "" and "  " are not wrong but "Datum" and
    // "31.04.1980" are.
    if (c.year == 0) {
        // Empty: no date; anything else that is no existing date: wrong.
        EXPECT_EQ(read.day, 0) << c.text;
        EXPECT_EQ(read.wrong, !rt::trim(std::string_view(c.text)).empty()) << c.text;
    } else {
        // The day is compared as the serial rt::date builds, so "05.03.2024." with its trailing
        // dot must give exactly rt::date(3, 5, 2024).
        EXPECT_EQ(read.day, rt::date(c.month, c.day, c.year)) << c.text;
        EXPECT_FALSE(read.wrong) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ListDates,
    ::testing::Values(DateCase{"05.03.2024", 5, 3, 2024}, DateCase{"5/3/2024", 5, 3, 2024},
                      DateCase{" 1.5.1980 ", 1, 5, 1980}, DateCase{"1/5/80", 1, 5, 1980},
                      DateCase{"3.2.24", 3, 2, 2024}, DateCase{"05.03.2024.", 5, 3, 2024},
                      DateCase{"29.02.2024", 29, 2, 2024}, DateCase{"30.04.1980", 30, 4, 1980},
                      // A day that its month lacks, a month above 12: wrong, never carried.
                      DateCase{"31.04.1980", 0, 0, 0}, DateCase{"45.13.1980", 0, 0, 0},
                      DateCase{"30.02.2013", 0, 0, 0}, DateCase{"1.13.2023", 0, 0, 0},
                      DateCase{"29.02.2023", 0, 0, 0}, DateCase{"0.5.1980", 0, 0, 0},
                      DateCase{"31/04/2024", 0, 0, 0}, DateCase{"1.1.12345", 0, 0, 0},
                      // Empty: no date; no three numbers: wrong.
                      DateCase{"", 0, 0, 0}, DateCase{"  ", 0, 0, 0}, DateCase{"Datum", 0, 0, 0},
                      DateCase{"05.03", 0, 0, 0}, DateCase{"a.b.c", 0, 0, 0},
                      DateCase{"05.03/2024", 0, 0, 0}));

// The sheet reader accepts only the dot, so "15/10/2024" is wrong here even though listDate takes
// the slash. A day its month lacks is wrong as well.
TEST(SheetDates, TakeOnlyTheDot) {
    EXPECT_EQ(donations::sheetDate("15.10.2024").day, rt::date(10, 15, 2024));
    EXPECT_TRUE(donations::sheetDate("15/10/2024").wrong);
    EXPECT_TRUE(donations::sheetDate("31.04.2024").wrong);
}

struct NameCase {
    const char* text;
    const char* surname;
    const char* firstName;
};

class ListNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ListNames, SurnameCommaFirstName) {
    const NameCase& c = GetParam();
    // The text is split at the first comma and both sides are trimmed. A second comma ends the
    // first name, so "Horvat, Ana, Zagreb" gives "Ana", and a text without a comma is all surname.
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

// The letter O becomes the digit 0, and anything after the group and its sign is dropped, as " Rh"
// is in "AB+ Rh".
TEST_P(ListBloodGroups, ZeroForTheLetterO) {
    EXPECT_EQ(donations::listBloodGroup(GetParam().column), GetParam().group);
}

INSTANTIATE_TEST_SUITE_P(Columns, ListBloodGroups,
                         ::testing::Values(GroupCase{"O-", "0-"}, GroupCase{"O+", "0+"},
                                           GroupCase{"0+", "0+"}, GroupCase{"A+", "A+"},
                                           GroupCase{"AB-", "AB-"}, GroupCase{"AB+ Rh", "AB+"},
                                           GroupCase{"", ""}));

// A sheet keeps the group and the sign in separate cells; joining them applies the same O-to-0
// rule, and two empty cells give an empty group.
TEST(SheetBloodGroups, JoinTheGroupAndTheSign) {
    EXPECT_EQ(donations::sheetBloodGroup("O", "-"), "0-");
    EXPECT_EQ(donations::sheetBloodGroup("0", "+"), "0+");
    EXPECT_EQ(donations::sheetBloodGroup("AB", "-"), "AB-");
    EXPECT_EQ(donations::sheetBloodGroup("A", "+"), "A+");
    EXPECT_EQ(donations::sheetBloodGroup("", ""), "");
}

// Only eleven digits whose last digit passes the check are kept, trimmed. "12345678901" differs
// from the kept "12345678903" only in that digit and yields an empty string.
TEST(ListOibs, OnlyAValidOibIsKept) {
    EXPECT_EQ(donations::validOib("12345678903"), "12345678903");
    EXPECT_EQ(donations::validOib(" 69157123450 "), "69157123450");
    EXPECT_EQ(donations::validOib("12345678901"), "");  // wrong check digit
    EXPECT_EQ(donations::validOib("1234567890"), "");   // too short
    EXPECT_EQ(donations::validOib("123456789030"), ""); // too long
    EXPECT_EQ(donations::validOib("1234567890x"), "");
    EXPECT_EQ(donations::validOib("OIB"), "");
}

// The total of a list's line is a whole number from 0 to the highest count a donation record
// holds, or nothing at all; anything else is no total (and no part of it is taken).
TEST(ListTotals, AreWholeNumbersInTheirRangeOrNothing) {
    // nullopt means no total at all, while an empty or blank text is a total of 0. A fraction is
    // accepted only when it is all zeros ("30.0", "30,00"), so "2.5" and "5." fail. 65535 is the
    // top: "65536" and "4294967295" are refused instead of wrapping, and a sign, an exponent or an
    // inner blank makes the text no total.
    const std::vector<std::pair<const char*, std::optional<std::int32_t>>> cases = {
        {"", 0},
        {"  ", 0},
        {"0", 0},
        {"30", 30},
        {" 30 ", 30},
        {"007", 7},
        {"30.0", 30},
        {"30,00", 30},
        {"65535", 65535},
        {"99999999999999999999", std::nullopt},
        {"4294967295", std::nullopt},
        {"65536", std::nullopt},
        {"2x5", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"2.5", std::nullopt},
        {"5.", std::nullopt},
        {"1e5", std::nullopt},
        {"Broj", std::nullopt},
        {"3 0", std::nullopt},
    };
    for (const auto& [text, total] : cases) {
        EXPECT_EQ(donations::listTotal(text), total) << text;
    }
}

// What a file holds decides whether it is read as a list: random bytes are no list under any
// name, a text saved as .xls is, and so is a list in UTF-8.
TEST(ListFiles, ForeignBytesAreRefusedWhateverTheirName) {
    TempFolder folder;
    // The seed is fixed at 31 so that the 600 junk bytes are the same on every run and a failure
    // can be repeated.
    std::mt19937 random(31);
    std::string junk;
    for (int i = 0; i < 600; ++i) {
        junk += static_cast<char>(random() & 0xFF);
    }
    const std::string text = "05.03.2024,Dom zdravlja,,\"Horvat, Ana\",,,,,,,3,A+\r\n";
    const std::string utf8 = "\xEF\xBB\xBF"
                             "05.03.2024,Dom zdravlja,,\"Šušnjić, Đurđa\",,,,,,,3,A+\r\n";
    using donations::ListFile;
    struct Case {
        const char* name;
        std::string bytes;
        ListFile sheet;
        ListFile csv;
    };
    // The two readers agree on text: plain text is Ready under .xls or .csv, and so is UTF-8 with
    // its byte order mark. A single junk line between good text lines makes the whole file
    // WrongKind. Only the sheet reader takes the eight-byte header of older.xls and the
    // "PK\x03\x04" start of zip.xlsx; the CSV reader refuses both.
    const std::vector<Case> cases = {
        {"junk.xls", junk, ListFile::WrongKind, ListFile::WrongKind},
        {"junk.csv", junk, ListFile::WrongKind, ListFile::WrongKind},
        {"junk.xlsx", junk, ListFile::WrongKind, ListFile::WrongKind},
        // A line of junk among text lines.
        {"mixed.xls", text + junk.substr(0, 40) + "\r\n" + text, ListFile::WrongKind,
         ListFile::WrongKind},
        {"text.xls", text, ListFile::Ready, ListFile::Ready},
        {"text.csv", text, ListFile::Ready, ListFile::Ready},
        {"utf8.csv", utf8, ListFile::Ready, ListFile::Ready},
        {"older.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + junk, ListFile::Ready,
         ListFile::WrongKind},
        {"zip.xlsx", "PK\x03\x04" + junk, ListFile::Ready, ListFile::WrongKind},
    };
    for (const Case& c : cases) {
        folder.write(c.name, c.bytes);
        EXPECT_EQ(donations::sheetListFile(folder.name(c.name)), c.sheet) << c.name;
        EXPECT_EQ(donations::csvListFile(folder.name(c.name)), c.csv) << c.name;
    }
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

// The expected rows follow one rule. Recorded grows by one and carried becomes the total less the
// new recorded count, so {10, 20} with 30 gives 30 - 21 = 9 and with 25 gives 4. When that would
// fall below zero, as 15 - 21 does, carried is 0 and recorded takes the total. A total of 0 only
// adds the donation.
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
    // Adding months keeps the day, and a day the target month lacks spills forward. 31 January
    // plus three months falls on 31 April, which becomes 1 May; 30 November plus three months
    // falls on 30 February 2025, which becomes 2 March.
    EXPECT_EQ(services::banUntil(rt::date(1, 31, 2024), 3), rt::date(5, 1, 2024));
    EXPECT_EQ(services::banUntil(rt::date(3, 5, 2024), 4), rt::date(7, 5, 2024));
    EXPECT_EQ(services::banUntil(rt::date(11, 30, 2024), 3), rt::date(3, 2, 2025));
}

// A reading that took every line in says so as information; one that did not, as a warning.
TEST(ImportReading, OnlyAWholeReadingEndsWithTheInformationIcon) {
    using rt::ui::Icon;
    // Only whether a failure or a note is present matters to the icon; their texts are just
    // non-empty placeholders.
    const auto outcome = [](int read, int staged, bool cancelled, bool failed, bool noted) {
        donations::ReadOutcome o;
        o.read = read;
        o.staged = staged;
        o.cancelled = cancelled;
        if (failed) {
            o.failures.push_back("1062 Duplicate entry");
        }
        if (noted) {
            o.notes.push_back({3, "3: bez prezimena"});
        }
        return o;
    };
    // Information is expected only when every line read was staged (7 of 7, or 0 of 0) with no
    // cancel, failure or note. Any one of those four gives Exclamation.
    const std::pair<donations::ReadOutcome, Icon> cases[] = {
        {outcome(7, 7, false, false, false), Icon::Information},
        {outcome(0, 0, false, false, false), Icon::Information},
        {outcome(7, 4, false, false, false), Icon::Exclamation},
        {outcome(7, 7, true, false, false), Icon::Exclamation},
        {outcome(7, 6, false, true, false), Icon::Exclamation},
        {outcome(7, 7, false, false, true), Icon::Exclamation},
    };
    for (const auto& [read, icon] : cases) {
        // The full reading message is printed with a failing case, so the mismatched icon can be
        // seen together with the text it belongs to.
        EXPECT_EQ(donations::readingIcon(read), icon) << donations::readingMessage(read);
    }
}

} // namespace
