// Units, paper sizes, colours and font styles of reports.

#include "runtime/report/geometry.h"
#include "runtime/report/style.h"

#include <gtest/gtest.h>

namespace {

using namespace rt::report;

// A conversion case: a rectangle in report units, the resolution in dots per inch, and the device
// rectangle expected.
struct ScaleCase {
    Unit unit;
    int dpi;
    Rect rect;
    DeviceRect expected;
};

// Prints a case as its rectangle, unit and resolution, so a failure shows which input it came
// from.
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.rect.x << "," << c.rect.y << "," << c.rect.width << "," << c.rect.height
         << (c.unit == Unit::Millimetre ? " mm" : " thou") << " at " << c.dpi;
}

class DeviceScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DeviceScaleTest, ReportUnitsBecomeDots) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(DeviceScale(c.unit, c.dpi).toDevice(c.rect), c.expected);
}

// Edges are rounded, and the size is the rounded far edge minus the rounded near edge. At 600 dpi,
// x 7 mm becomes 165 dots and the far edge at 198 mm becomes 4677 dots, so the width is 4677 - 165
// = 4512. At 300 dpi the rectangle of 8260 by 1 thousandths has its near edge at 2478 and its far
// edge at 2478.3, which rounds to 2478, giving a width of 0.
INSTANTIATE_TEST_SUITE_P(
    Units, DeviceScaleTest,
    ::testing::Values(
        ScaleCase{Unit::ThousandthInch, 600, {1000, 500, 2000, 0}, {600, 300, 1200, 0}},
        ScaleCase{Unit::ThousandthInch, 300, {8260, 5865, 1, 1}, {2478, 1760, 0, 0}},
        ScaleCase{Unit::Millimetre, 254, {10, 20, 30, 40}, {100, 200, 300, 400}},
        ScaleCase{Unit::Millimetre, 600, {7, 49, 191, 209}, {165, 1157, 4512, 4937}},
        // Neighbours share their edge in dots: 1 + 1 mm at 100 dpi is 4 dots, not 8.
        ScaleCase{Unit::Millimetre, 100, {1, 0, 1, 1}, {4, 0, 4, 4}},
        ScaleCase{Unit::Millimetre, 100, {0, 0, 1, 1}, {0, 0, 4, 4}}));

// A thousand thousandths of an inch make 25.4 mm, and one millimetre is about 39.37 thousandths.
// units turns dots back into report units: 100 dots at 254 dpi is 10 mm.
TEST(GeometryTest, MillimetresAndThousandthsOfAnInch) {
    EXPECT_DOUBLE_EQ(toMillimetres(1000, Unit::ThousandthInch), 25.4);
    EXPECT_DOUBLE_EQ(toMillimetres(12, Unit::Millimetre), 12);
    EXPECT_NEAR(fromMillimetres(1, Unit::ThousandthInch), 39.37, 0.001);
    EXPECT_DOUBLE_EQ(DeviceScale(Unit::Millimetre, 254).units(100), 10);
}

// Landscape swaps width and height, and a custom size keeps its fractional millimetres.
TEST(GeometryTest, PaperSizesAsTheyLie) {
    EXPECT_EQ(paperSizeMm(Paper::a4()), (SizeMm{210, 297}));
    EXPECT_EQ(paperSizeMm(Paper::a4(Orientation::Landscape)), (SizeMm{297, 210}));
    EXPECT_EQ(paperSizeMm(Paper::a3()), (SizeMm{297, 420}));
    EXPECT_EQ(paperSizeMm(Paper::a3(Orientation::Landscape)), (SizeMm{420, 297}));
    EXPECT_EQ(paperSizeMm(Paper::customMm(209.8, 149)), (SizeMm{209.8, 149}));
}

// Red sits in the low byte, then green, then blue. Bits above the third byte are dropped, so
// 0x1234567 gives 0x67, 0x45, 0x23.
TEST(StyleTest, ColourNumbersHoldBlueGreenRed) {
    EXPECT_EQ(Color::fromColorNumber(0x0000FF), (Color{255, 0, 0}));
    EXPECT_EQ(Color::fromColorNumber(0xFF0000), (Color{0, 0, 255}));
    EXPECT_EQ(Color::fromColorNumber(0x1234567), (Color{0x67, 0x45, 0x23}));
    EXPECT_EQ(Color::fromColorNumber(0), black);
    EXPECT_EQ((Color{1, 2, 3}).toColorNumber(), 0x030201);
}

struct StyleCase {
    int number;
    FontStyle style;
};

void PrintTo(const StyleCase& c, std::ostream* out) {
    *out << "style " << c.number;
}

class FontStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(FontStyleTest, StyleNumbersHoldWeightAndFlags) {
    EXPECT_EQ(FontStyle::fromNumber(GetParam().number), GetParam().style);
}

// The weight lies in the low bits and 0x1000, 0x2000 and 0x4000 each set one of the three flags,
// in order. A weight of 0 reads as 400.
INSTANTIATE_TEST_SUITE_P(Numbers, FontStyleTest,
                         ::testing::Values(StyleCase{0, {400, false, false, false}},
                                           StyleCase{400, {400, false, false, false}},
                                           StyleCase{700, {700, false, false, false}},
                                           StyleCase{0x1000, {400, true, false, false}},
                                           StyleCase{700 | 0x1000 | 0x2000,
                                                     {700, true, true, false}},
                                           StyleCase{300 | 0x4000, {300, false, false, true}}));

// bold() is true from weight 600 up and false at 500.
TEST(FontStyleTest, NumberRoundTripsAndBoldStartsAtSemiBold) {
    EXPECT_EQ((FontStyle{700, true, false, true}).toNumber(), 700 | 0x1000 | 0x4000);
    EXPECT_TRUE(FontStyle::fromNumber(700).bold());
    EXPECT_TRUE(FontStyle::fromNumber(600).bold());
    EXPECT_FALSE(FontStyle::fromNumber(500).bold());
}

} // namespace
