/*
 * Checks the spreadsheet value helpers: conversion between calendar dates and serial day numbers,
 * rendering values through format strings with a comma decimal and dot grouping, telling date
 * formats from others, and parsing A1-style addresses into rectangles. Format cases are
 * table-driven. Each ShownCase pairs a value and a format with the exact text expected, and one
 * parameterised test runs every group.
 */
#include "runtime/automation/cell_address.h"
#include "runtime/automation/cell_format.h"

#include <gtest/gtest.h>

namespace {

using namespace rt::automation;

TEST(SerialDates, FollowTheSpreadsheetCalendar) {
    EXPECT_EQ(serialFromDate(1900, 1, 1), 1);
    // February 28 is 59 and March 1 is 61, so serialFromDate never yields 60.
    EXPECT_EQ(serialFromDate(1900, 2, 28), 59);
    EXPECT_EQ(serialFromDate(1900, 3, 1), 61); // after the fictitious 29 February 1900
    EXPECT_EQ(serialFromDate(2024, 10, 15), 45580);
    int year = 0;
    int month = 0;
    int day = 0;
    // The fraction is a time of day and does not move the date: 45580.75 gives the same day as
    // 45580.
    dateFromSerial(45580.75, year, month, day);
    // Packing the result as yyyymmdd checks all three outputs in one comparison.
    EXPECT_EQ(year * 10000 + month * 100 + day, 20241015);
    // Serial 60 still reads back, as 19000229, though no real date maps to it.
    dateFromSerial(60, year, month, day);
    EXPECT_EQ(year * 10000 + month * 100 + day, 19000229);
    dateFromSerial(1, year, month, day);
    EXPECT_EQ(year * 10000 + month * 100 + day, 19000101);
}

struct ShownCase {
    double value;
    const char* format;
    const char* shown;
};

class NumberFormats : public testing::TestWithParam<ShownCase> {};

TEST_P(NumberFormats, ShowAsTheDesktopDoes) {
    EXPECT_EQ(formatNumber(GetParam().value, GetParam().format), GetParam().shown);
}

// Numbers use a comma decimal and dot grouping, rounded to the digit places: 1234567.891 under
// "#,##0.00" shows 1.234.567,89. A percent sign multiplies by 100, so 0.125 shows 12,5%. A date
// code reads the whole part of the serial, and hh:mm reads the fraction: 45580.5 is noon.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormats,
    testing::Values(ShownCase{12, "General", "12"}, ShownCase{12.5, "General", "12,5"},
                    ShownCase{-0.25, "General", "-0,25"}, ShownCase{1234.5, "0.00", "1234,50"},
                    ShownCase{1234567.891, "#,##0.00", "1.234.567,89"},
                    ShownCase{0.125, "0.0%", "12,5%"}, ShownCase{45580, "dd.mm.yyyy", "15.10.2024"},
                    ShownCase{45580, "d.m.yy", "15.10.24"},
                    ShownCase{45580.5, "dd.mm.yyyy hh:mm", "15.10.2024 12:00"},
                    ShownCase{0.75, "h:mm:ss", "18:00:00"}, ShownCase{7, "0", "7"},
                    ShownCase{45580, "yyyy-mm-dd", "2024-10-15"}));

// Number formats with texts around the digits, escapes, percent and thousands.
INSTANTIATE_TEST_SUITE_P(
    Fixed, NumberFormats,
    testing::Values(ShownCase{1234.5, "#,##0.00 \"kn\"", "1.234,50 kn"},
                    ShownCase{-1234.5, "\"Iznos: \"0.0", "-Iznos: 1234,5"},
                    ShownCase{-0.001, "0.00", "0,00"}, // no minus before a zero shown
                    ShownCase{5, "\"nema\"", "nema"},  // no digit place: the text alone
                    ShownCase{0.5, "0%", "50%"}, ShownCase{0.25, "0.0 %", "25,0 %"},
                    ShownCase{3.14159, "?.??", "3,14"}, ShownCase{7, "0\\ \\k\\n", "7 kn"},
                    ShownCase{1234.5, "0.0,", "1234,5"}, // a comma after the point groups nothing
                    ShownCase{1234567.891, "#,##0", "1.234.568"}));

// Date and time formats with quoted texts, escapes, a locale in brackets, and minutes told
// from months by the hours before them or the seconds after them.
INSTANTIATE_TEST_SUITE_P(
    Dates, NumberFormats,
    testing::Values(ShownCase{45580, "\"Datum: \"dd.mm.yyyy", "Datum: 15.10.2024"},
                    ShownCase{45580, "dd\\/mm", "15/10"},
                    ShownCase{45580, "[$-41A]dd.mm.yyyy", "15.10.2024"},
                    ShownCase{45580, "dd.MM.YYYY", "15.10.2024"},
                    ShownCase{45580, "m/d/yyyy", "10/15/2024"},
                    ShownCase{45580, "dd \"dan", "15 dan"}, // a quote never closed
                    ShownCase{45580.5 + 307 / 86400.0, "hh:mm:ss", "12:05:07"},
                    ShownCase{0.5 + 65 / 86400.0, "mm:ss", "01:05"},
                    ShownCase{45580.75, "d.m.yyyy h:mm", "15.10.2024 18:00"},
                    ShownCase{45580.5, "h \"sati\"", "12 sati"}));

// A whole serial shows the date alone and a fraction adds hh:mm:ss. Below 1 only the time is
// shown: 0.5 gives 12:00:00.
TEST(DateValues, ReadAsTheDesktopShowsADate) {
    EXPECT_EQ(dateValueText(45580), "15.10.2024");
    EXPECT_EQ(dateValueText(45580.5), "15.10.2024 12:00:00");
    EXPECT_EQ(dateValueText(0.5), "12:00:00");
}

// Bracketed and escaped codes still count as date formats, while letters inside quotes do not, as
// "\"dana\" 0" shows.
TEST(DateFormats, AreToldFromOtherFormats) {
    for (const char* format : {"dd.mm.yyyy", "d-mmm-yy", "h:mm", "[h]:mm:ss", "yyyy\\-mm\\-dd"}) {
        EXPECT_TRUE(isDateFormat(format)) << format;
    }
    for (const char* format : {"General", "0.00", "#,##0", "@", "\"dana\" 0", "0%"}) {
        EXPECT_FALSE(isDateFormat(format)) << format;
    }
}

TEST(CellAddresses, ReadCellsRangesColumnsAndRows) {
    CellRect rect;
    ASSERT_TRUE(parseCellRect("C12", rect));
    // A CellRect reads as top row, left column, bottom row, right column: C12 is row 12, column 3.
    EXPECT_EQ(rect, (CellRect{12, 3, 12, 3}));
    ASSERT_TRUE(parseCellRect("$B$2:A5", rect));
    // Dollar signs are ignored and the corners are put in order: rows 2 to 5, columns A to B.
    EXPECT_EQ(rect, (CellRect{2, 1, 5, 2}));
    ASSERT_TRUE(parseCellRect("AA:AB", rect));
    // Whole columns span from row 1 to maxSheetRows. Whole rows span from column 1 to
    // maxSheetColumns.
    EXPECT_EQ(rect, (CellRect{1, 27, maxSheetRows, 28}));
    ASSERT_TRUE(parseCellRect("3:4", rect));
    EXPECT_EQ(rect, (CellRect{3, 1, 4, maxSheetColumns}));
    // Trailing blanks, as a padded fixed text holds them, are accepted.
    ASSERT_TRUE(parseCellRect("B8      ", rect));
    EXPECT_EQ(rect, (CellRect{8, 2, 8, 2}));
    // Refused: empty text, a lone column or row, row 0, a column past XFD, a dangling colon,
    // digits before letters, and a row past the sheet.
    for (const char* wrong : {"", "A", "12", "A0", "XFE1", "A1:", "1A", "A1048577"}) {
        EXPECT_FALSE(parseCellRect(wrong, rect)) << wrong;
    }
    EXPECT_EQ(columnLetters(1), "A");
    EXPECT_EQ(columnLetters(28), "AB");
    EXPECT_EQ(columnLetters(16384), "XFD");
    // Letters are read without regard to case: AD is 1×26+4 = 30.
    EXPECT_EQ(columnNumber("ad"), 30);
}

} // namespace
