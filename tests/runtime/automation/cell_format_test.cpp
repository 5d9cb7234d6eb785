#include "runtime/automation/cell_address.h"
#include "runtime/automation/cell_format.h"

#include <gtest/gtest.h>

namespace {

using namespace rt::automation;

TEST(SerialDates, FollowTheSpreadsheetCalendar) {
    EXPECT_EQ(serialFromDate(1900, 1, 1), 1);
    EXPECT_EQ(serialFromDate(1900, 2, 28), 59);
    EXPECT_EQ(serialFromDate(1900, 3, 1), 61); // after the fictitious 29 February 1900
    EXPECT_EQ(serialFromDate(2024, 10, 15), 45580);
    int year = 0;
    int month = 0;
    int day = 0;
    dateFromSerial(45580.75, year, month, day);
    EXPECT_EQ(year * 10000 + month * 100 + day, 20241015);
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

TEST(DateValues, ReadAsTheDesktopShowsADate) {
    EXPECT_EQ(dateValueText(45580), "15.10.2024");
    EXPECT_EQ(dateValueText(45580.5), "15.10.2024 12:00:00");
    EXPECT_EQ(dateValueText(0.5), "12:00:00");
}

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
    EXPECT_EQ(rect, (CellRect{12, 3, 12, 3}));
    ASSERT_TRUE(parseCellRect("$B$2:A5", rect));
    EXPECT_EQ(rect, (CellRect{2, 1, 5, 2}));
    ASSERT_TRUE(parseCellRect("AA:AB", rect));
    EXPECT_EQ(rect, (CellRect{1, 27, maxSheetRows, 28}));
    ASSERT_TRUE(parseCellRect("3:4", rect));
    EXPECT_EQ(rect, (CellRect{3, 1, 4, maxSheetColumns}));
    ASSERT_TRUE(parseCellRect("B8      ", rect));
    EXPECT_EQ(rect, (CellRect{8, 2, 8, 2}));
    for (const char* wrong : {"", "A", "12", "A0", "XFE1", "A1:", "1A", "A1048577"}) {
        EXPECT_FALSE(parseCellRect(wrong, rect)) << wrong;
    }
    EXPECT_EQ(columnLetters(1), "A");
    EXPECT_EQ(columnLetters(28), "AB");
    EXPECT_EQ(columnLetters(16384), "XFD");
    EXPECT_EQ(columnNumber("ad"), 30);
}

} // namespace
