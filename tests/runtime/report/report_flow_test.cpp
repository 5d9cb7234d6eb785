// The engine's flow of bands: places on the page, page breaks, group breaks and totals,
// read back from the display list.

#include "report_test_support.h"
#include "runtime/report/report.h"
#include "sample_reports.h"
#include "tests/support/cp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {

using namespace report_test;
using ::testing::ElementsAre;

// Device rectangles of the town list are checked at this resolution: 10 mm is 10 / 25.4 * 600 ≈
// 236.2 dots, kept as 236.
constexpr RenderOptions at600dpi{600};

// Tops are millimetres from the top of the page. A group header takes 6 mm (40 to 46), a row 5 mm
// (46 to 51) and a group footer 6 mm (56 to 62).
TEST(ReportFlowTest, TownListPlacesBandsGroupsAndTotals) {
    Report report(townListLayout(), at600dpi);
    printTownList(report, townDonations());

    ASSERT_EQ(report.pages().size(), 2u);
    const Page& first = report.pages()[0];
    const Page& second = report.pages()[1];
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(second.number, 2);

    // Group headers, rows and the first group's footer on page 1, one after the other from
    // the top of the detail area (y 40 mm).
    EXPECT_THAT(textsOf(first, "town"), ElementsAre("Čakovec", "Đakovo"));
    EXPECT_THAT(topsOf(first, "town"), ElementsAre(40, 62));
    EXPECT_THAT(textsOf(first, "name"),
                ElementsAre("Čop Ana", "Ćurić Ivo", "Žagar Šime", "Šarić Đuro"));
    EXPECT_THAT(topsOf(first, "name"), ElementsAre(46, 51, 68, 73));
    EXPECT_THAT(textsOf(first, "townSum"), ElementsAre("12.50"));
    EXPECT_THAT(topsOf(first, "townSum"), ElementsAre(56));
    EXPECT_THAT(textsOf(first, "townCount"), ElementsAre("2"));

    // The last group's footer does not fit below y 80 and opens page 2; the report total
    // follows it. A text that is no number added 0.
    EXPECT_THAT(textsOf(second, "townSum"), ElementsAre("7.25"));
    // After the second group's rows end at 73 + 5 = 78, the footer would need 78 + 6 = 84 mm, past
    // the area's bottom at 80. It therefore starts page 2 at the detail area's top, 40 mm.
    EXPECT_THAT(topsOf(second, "townSum"), ElementsAre(40));
    EXPECT_THAT(textsOf(second, "townCount"), ElementsAre("2"));
    // The report total sums every row of both groups, 12.50 + 7.25 = 19.75, and it is placed 6 mm
    // under the last group footer at 40.
    EXPECT_THAT(textsOf(second, "reportSum"), ElementsAre("19.75"));
    EXPECT_THAT(topsOf(second, "reportSum"), ElementsAre(46));
    // Every row fitted on page 1, so page 2 carries only footers and totals.
    EXPECT_TRUE(itemsOf(second, "name").empty());
    // The same total can be read back from the report after close as a Decimal of 1975 units at 2
    // decimals.
    EXPECT_EQ(report.total("reportSum"), rt::Decimal::fromUnits(1975, 2));

    // Header and footer on every page, with its number.
    EXPECT_THAT(textsOf(first, "title"), ElementsAre("Popis darivanja"));
    EXPECT_THAT(textsOf(second, "title"), ElementsAre("Popis darivanja"));
    EXPECT_THAT(textsOf(first, "footerPage"), ElementsAre("1"));
    EXPECT_THAT(textsOf(second, "footerPage"), ElementsAre("2"));
    EXPECT_THAT(textsOf(second, "headerPage"), ElementsAre("2"));
    // The page footer sits at its own fixed place on each page, 280 mm, and not right after the
    // last band printed.
    EXPECT_THAT(topsOf(second, "footerPage"), ElementsAre(280));
}

TEST(ReportFlowTest, DisplayListKeepsFontsColoursAndDeviceRectangles) {
    Report report(townListLayout(), at600dpi);
    printTownList(report, townDonations());
    const Page& page = report.pages().at(0);

    const DrawnItem title = itemsOf(page, "title").at(0);
    EXPECT_EQ(title.kind, ItemKind::Text);
    EXPECT_EQ(title.band, "header");
    // text is compared with cp of the title, while textUtf8 elsewhere is compared with the plain
    // literal.
    EXPECT_EQ(title.text, cp("Popis darivanja"));
    EXPECT_EQ(title.fontFace, "Arial CE");
    // The face named in the layout stays in fontFace, while fontFamily holds the family that the
    // text was drawn with.
    EXPECT_EQ(title.fontFamily, "Liberation Sans");
    EXPECT_EQ(title.fontSize, 14);
    EXPECT_TRUE(title.fontStyle.bold());
    // A string without a size of its own is as wide as its text and as high as a line.
    EXPECT_EQ(title.rect.x, 10);
    EXPECT_EQ(title.rect.y, 10);
    EXPECT_GT(title.rect.width, 30);
    // At 1.15 line spacing, a 14 pt line is 14 * 1.15 / 72 ≈ 0.224 inch ≈ 5.68 mm.
    EXPECT_EQ(title.rect.height, 6);    // 14 pt lines are about 5.7 mm, rounded up
    EXPECT_EQ(title.deviceRect.x, 236); // 10 mm at 600 dpi
    EXPECT_EQ(title.deviceRect.y, 236);

    const DrawnItem name = itemsOf(page, "name").at(1);
    EXPECT_EQ(name.fontFamily, "Liberation Serif");
    EXPECT_EQ(name.color, (Color{255, 0, 0}));
    EXPECT_FALSE(name.fontStyle.bold());
    EXPECT_EQ(name.rect, (Rect{12, 51, 100, 5}));
    // Edges are rounded, not sizes. x 12 mm is 283.46 dots, giving 283. The right edge at 112 mm
    // is 2645.7, giving 2646, so the width is 2363 and not the 2362 that 100 mm alone would give.
    // Likewise 51 mm gives 1205 and 56 mm gives 1323, a height of 118.
    EXPECT_EQ(name.deviceRect, (DeviceRect{283, 1205, 2363, 118}));

    const DrawnItem amount = itemsOf(page, "amount").at(0);
    EXPECT_EQ(amount.align, Align::Right);
    EXPECT_EQ(amount.fontFamily, "Liberation Sans"); // the report's Arial
    EXPECT_EQ(amount.fontSize, 10);

    const DrawnItem line = itemsOf(page, "rowLine").at(0);
    EXPECT_EQ(line.kind, ItemKind::Line);
    // A horizontal line keeps height 0 in the display list.
    EXPECT_EQ(line.rect, (Rect{10, 51, 190, 0}));

    // 210 mm is 4960.6 dots, giving 4961, and 297 mm is 7015.7, giving 7016.
    EXPECT_EQ(page.geometry.widthDots, 4961); // 210 mm at 600 dpi
    EXPECT_EQ(page.geometry.heightDots, 7016);
    // The recorded picture's bounds equal the whole page in dots, so playing it back needs no
    // offset.
    EXPECT_EQ(page.picture.boundingRect(), QRect(0, 0, 4961, 7016));
}

// One run: the rows printed, the pages expected, and how many rows end up on the last page.
struct OverflowCase {
    int rows;
    int pages;
    int rowsOnLastPage;
};

void PrintTo(const OverflowCase& c, std::ostream* out) {
    *out << c.rows << " rows";
}

class ReportOverflowTest : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(ReportOverflowTest, NewPageWhenTheNextBandDoesNotFit) {
    Layout layout;
    layout.unit = Unit::Millimetre;
    layout.paper = Paper::a4();
    layout.detailArea = {10, 10, 100, 50}; // room for five rows of 10
    layout.bands.push_back(detailBand("row", 10, {stringControl("text", {0, 0, 50, 10})}));
    Report report(layout, RenderOptions{100});
    report.open();
    for (int row = 1; row <= GetParam().rows; ++row) {
        report.setText("text", std::to_string(row));
        report.print("row");
    }
    report.close();

    // Printing no rows makes no page at all, not one empty page.
    ASSERT_EQ(static_cast<int>(report.pages().size()), GetParam().pages);
    // Needed because front() on an empty list would be undefined.
    if (GetParam().pages > 0) {
        const auto last = topsOf(report.pages().back(), "text");
        EXPECT_EQ(static_cast<int>(last.size()), GetParam().rowsOnLastPage);
        // Each page, including the last, starts its first row at the top of the detail area, 10
        // mm.
        EXPECT_EQ(last.front(), 10);
    }
}

// Five rows of 10 mm exactly fill the 50 mm area. Row 6 opens page 2 and row 11 opens page 3, each
// holding a single row.
INSTANTIATE_TEST_SUITE_P(Rows, ReportOverflowTest,
                         ::testing::Values(OverflowCase{0, 0, 0}, OverflowCase{1, 1, 1},
                                           OverflowCase{5, 1, 5}, OverflowCase{6, 2, 1},
                                           OverflowCase{11, 3, 1}));

// A band that can never fit is still printed rather than refused or looped on.
TEST(ReportFlowTest, BandTallerThanTheAreaPrintsAloneOnItsPage) {
    Layout layout;
    // The area is 5865 thousandths of an inch high, shorter than the 8000 band.
    layout.detailArea = {0, 0, 8260, 5865};
    layout.paper = Paper::a4();
    layout.bands.push_back(detailBand("card", 8000, {stringControl("text", {0, 0, 1000, 200})}));
    Report report(layout, RenderOptions{100});
    report.open();
    for (int card = 0; card < 3; ++card) {
        report.print("card");
    }
    report.close();
    // Each card takes a page of its own, with no empty page between cards.
    ASSERT_EQ(report.pages().size(), 3u);
    for (const Page& page : report.pages()) {
        EXPECT_THAT(topsOf(page, "text"), ElementsAre(0));
    }
}

TEST(ReportFlowTest, BandOffsetAndAutomaticHeightFollowTheControls) {
    Layout layout;
    layout.paper = Paper::a4();
    layout.detailArea = {100, 200, 0, 0};
    Band band = detailBand(
        "postcard", 0,
        {stringControl("a", {240, 281, 1000, 150}), stringControl("b", {281, 563, 1000, 150})});
    // The band's x and y shift every control away from the detail area's origin.
    band.rect.x = 39;
    band.rect.y = 39;
    layout.bands.push_back(band);
    Report report(layout, RenderOptions{100});
    report.open();
    report.print("postcard");
    report.print("postcard");
    report.close();

    // Height 0 takes the lowest control's bottom (563 + 150); the band's y is a gap above.
    const Page& page = report.pages().at(0);
    // The first a lies at 200 + 39 + 281 = 520. The band is 713 high, so the second band starts 39
    // below 200 + 39 + 713, which puts its a at 1272.
    EXPECT_THAT(topsOf(page, "a"), ElementsAre(200 + 39 + 281, 200 + 39 + 713 + 39 + 281));
    // Across, the area's x 100, the band's x 39 and the control's x 281 add up to 420.
    EXPECT_EQ(itemsOf(page, "b").at(0).rect.x, 100 + 39 + 281);
}

TEST(ReportFlowTest, AbsoluteBandsPrintInPlaceWithoutMovingTheNextLine) {
    Layout layout;
    layout.paper = Paper::a4();
    layout.detailArea = {0, 0, 8250, 11677};
    Band label = detailBand("label", 0, {stringControl("line1", {0, 0, 1650, 120})});
    label.absolute = true;
    layout.bands.push_back(label);
    layout.bands.push_back(detailBand("row", 300, {stringControl("rowText", {0, 0, 1000, 300})}));
    Report report(layout, RenderOptions{100});
    report.open();
    // Controls are reached through the running report and changed between prints. Each print
    // records the rect as it was at that moment.
    report.control("line1").rect = {5400, 1600, 1650, 120};
    report.print("label");
    report.control("line1").rect = {200, 200, 1650, 120};
    report.print("label");
    report.print("row");
    report.close();

    const Page& page = report.pages().at(0);
    const auto labels = itemsOf(page, "line1");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].rect, (Rect{5400, 1600, 1650, 120}));
    EXPECT_EQ(labels[1].rect, (Rect{200, 200, 1650, 120}));
    // Absolute bands do not move the flow, so the first flowing row still starts at the area's
    // top, 0.
    EXPECT_THAT(topsOf(page, "rowText"), ElementsAre(0));
}

// Label sheets: three across and eight down with the default geometry, an empty band that
// ends the sheet after a full sheet and after the last label.
TEST(ReportFlowTest, LabelSheetsFillPagesAndEndWithoutAnEmptyPage) {
    Layout layout;
    layout.paper = Paper::a4();
    layout.detailArea = {0, 0, 8250, 11677};
    Band label = detailBand("label", 0, {stringControl("S1", {0, 0, 1650, 120})});
    label.absolute = true;
    layout.bands.push_back(label);
    Band sheetEnd = detailBand("newSheet", 0, {});
    sheetEnd.pageBreakAfter = true;
    layout.bands.push_back(sheetEnd);

    Report report(layout, RenderOptions{100});
    report.open();
    int printed = 0;
    const int labels = 25;
    while (printed < labels) {
        for (int row = 0; row < 8 && printed < labels; ++row) {
            for (int column = 0; column < 3 && printed < labels; ++column) {
                // Columns step by 2600 and rows by 1400 from a 200 margin. The sixth label (row 1,
                // column 2) lands at x 2 * 2600 + 200 = 5400 and y 1400 + 200 = 1600.
                report.control("S1").rect = {column * 2600 + 200, row * 1400 + 200, 1650, 120};
                report.setText("S1", "label " + std::to_string(++printed));
                report.print("label");
            }
        }
        report.print("newSheet");
    }
    report.close();

    // The first newSheet ends sheet one after 24 labels and the second ends sheet two after label
    // 25. Closing after that last break adds no empty third page.
    ASSERT_EQ(report.pages().size(), 2u);
    EXPECT_EQ(itemsOf(report.pages()[0], "S1").size(), 24u);
    EXPECT_EQ(itemsOf(report.pages()[0], "S1").at(5).rect, (Rect{5400, 1600, 1650, 120}));
    EXPECT_THAT(textsOf(report.pages()[1], "S1"), ElementsAre("label 25"));
    EXPECT_EQ(itemsOf(report.pages()[1], "S1").at(0).rect, (Rect{200, 200, 1650, 120}));
}

TEST(ReportFlowTest, EndingAPageBeforeAnythingPrintedLeavesAnEmptyPage) {
    Layout layout;
    layout.paper = Paper::a4();
    layout.bands.push_back(detailBand("row", 300, {stringControl("text", {0, 0, 1000, 300})}));
    Band before = detailBand("chapter", 300, {stringControl("heading", {0, 0, 1000, 300})});
    before.pageBreakBefore = true;
    layout.bands.push_back(before);

    Report report(layout, RenderOptions{100});
    report.open();
    report.endPage();        // a sheet left empty on purpose
    report.print("chapter"); // nothing on this page yet: no second empty page
    report.print("row");
    // Page 2 now holds a row, so this chapter's break before it opens page 3.
    report.print("chapter");
    report.close();

    ASSERT_EQ(report.pages().size(), 3u);
    // endPage on a page with nothing on it still emits that page, empty.
    EXPECT_TRUE(report.pages()[0].items.empty());
    // heading was given no text, so it prints as an empty string.
    EXPECT_THAT(textsOf(report.pages()[1], "heading"), ElementsAre(""));
    EXPECT_EQ(itemsOf(report.pages()[1], "text").size(), 1u);
    EXPECT_EQ(itemsOf(report.pages()[2], "heading").size(), 1u);
}

TEST(ReportFlowTest, HiddenControlsNeitherPrintNorCountInTheBandHeight) {
    Layout layout;
    layout.paper = Paper::a4();
    Control hidden = stringControl("hidden", {0, 500, 1000, 500}, "x");
    hidden.hidden = true;
    layout.bands.push_back(
        detailBand("row", 0, {stringControl("shown", {0, 0, 1000, 200}, "y"), hidden}));
    Report report(layout, RenderOptions{100});
    report.open();
    report.print("row");
    report.print("row");
    report.close();
    const Page& page = report.pages().at(0);
    EXPECT_TRUE(itemsOf(page, "hidden").empty());
    // Tops 0 and 200 show the band's height comes only from the shown control. The hidden one,
    // ending at 1000, would have made the second top 1000.
    EXPECT_THAT(topsOf(page, "shown"), ElementsAre(0, 200));
}

TEST(ReportFlowTest, PageTotalsStartAgainOnEveryPage) {
    Layout layout;
    layout.unit = Unit::Millimetre;
    layout.paper = Paper::a4();
    // Room for two 10 mm rows per page, so five rows take three pages.
    layout.detailArea = {0, 0, 100, 20};
    layout.bands.push_back(detailBand("row", 10, {stringControl("value", {0, 0, 20, 10})}));
    Total pageSum = Total::sumOf("value", TotalReset::Page);
    pageSum.decimals = 0;
    // A zero page total prints as blank rather than 0.
    pageSum.blankWhenZero = true;
    layout.bands.push_back(placedBand("footer", BandKind::PageFooter, {0, 280, 100, 10},
                                      {totalControl("pageSum", {0, 0, 20, 10}, pageSum)}));
    Report report(layout, RenderOptions{100});
    report.open();
    for (const char* value : {"1", "2", "3", "4", "-5"}) {
        report.setText("value", value);
        report.print("row");
    }
    report.close();
    ASSERT_EQ(report.pages().size(), 3u);
    // Rows 1 and 2 give 3, rows 3 and 4 give 7, and -5 stands alone on page 3. decimals 0 drops
    // the fraction.
    EXPECT_THAT(textsOf(report.pages()[0], "pageSum"), ElementsAre("3"));
    EXPECT_THAT(textsOf(report.pages()[1], "pageSum"), ElementsAre("7"));
    EXPECT_THAT(textsOf(report.pages()[2], "pageSum"), ElementsAre("-5"));
}

TEST(ReportFlowTest, GroupFootersThatTheProgramPrintsRestartTheirTotals) {
    Layout layout;
    layout.unit = Unit::Millimetre;
    layout.paper = Paper::a4();
    layout.bands.push_back(detailBand("row", 5, {stringControl("value", {0, 0, 20, 5})}));
    layout.bands.push_back(detailBand(
        "groupEnd", 5,
        {totalControl("groupSum", {0, 0, 20, 5}, Total::sumOf("value", TotalReset::Group, "g"))}));
    // The group has no header band and groupEnd as its footer, so a groupEnd printed by the
    // program counts as that group's footer.
    layout.groups.push_back({"g", "", "groupEnd"});
    Report report(layout, RenderOptions{100});
    report.open();
    for (const char* value : {"1.5", "2.5"}) {
        report.setText("value", value);
        report.print("row");
    }
    report.print("groupEnd");
    report.setText("value", "10");
    report.print("row");
    report.print("groupEnd");
    report.close();
    // 1.5 + 2.5 gives 4 at the first footer. The total then restarts, so the second footer shows
    // only 10, both with two decimals as sumOf left them.
    EXPECT_THAT(textsOf(report.pages().at(0), "groupSum"), ElementsAre("4.00", "10.00"));
}

TEST(ReportFlowTest, PaperChosenAfterOpeningCountsUntilTheFirstBand) {
    Layout layout;
    layout.unit = Unit::Millimetre;
    layout.bands.push_back(detailBand("row", 5, {stringControl("value", {0, 0, 20, 5}, "x")}));
    Report report(layout, RenderOptions{100});
    report.open();
    // Paper set after open but before the first band still decides the paper of every page in the
    // run.
    report.layout().paper = Paper::a4(Orientation::Landscape);
    report.print("row");
    report.layout().paper = Paper::a3(); // too late for this run
    report.endPage();
    report.print("row");
    report.close();
    ASSERT_EQ(report.pages().size(), 2u);
    for (const Page& page : report.pages()) {
        EXPECT_EQ(page.geometry.paper, Paper::a4(Orientation::Landscape));
        // A4 landscape at 100 dpi: 297 mm is 1169.3 dots across, giving 1169, and 210 mm is 826.8
        // down, giving 827.
        EXPECT_EQ(page.geometry.widthDots, 1169);
        EXPECT_EQ(page.geometry.heightDots, 827);
    }
}

TEST(ReportFlowTest, ReopeningStartsANewRun) {
    Report report(townListLayout(), at600dpi);
    printTownList(report, townDonations());
    // takePages hands the finished pages out and leaves the report holding none.
    auto pages = report.takePages();
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_TRUE(report.pages().empty());
    // The second run starts over: its report total holds only the first donation and its page
    // numbers begin again at 1.
    printTownList(report, {townDonations().front()});
    ASSERT_EQ(report.pages().size(), 1u);
    EXPECT_THAT(textsOf(report.pages()[0], "reportSum"), ElementsAre("10.50"));
    EXPECT_THAT(textsOf(report.pages()[0], "footerPage"), ElementsAre("1"));
}

TEST(ReportFlowTest, MisuseIsRefused) {
    Report report(townListLayout(), at600dpi);
    // Before open, print and endPage fail as misuse of the report's state with logic_error, and so
    // does a second open.
    EXPECT_THROW(report.print("detail"), std::logic_error);
    EXPECT_THROW(report.endPage(), std::logic_error);
    report.open();
    EXPECT_THROW(report.open(), std::logic_error);
    // Once open, unknown band, control or group names are bad arguments and throw
    // invalid_argument.
    EXPECT_THROW(report.print("nothing"), std::invalid_argument);
    EXPECT_THROW(report.control("nothing"), std::invalid_argument);
    EXPECT_THROW(report.setGroupKey("nothing", "x"), std::invalid_argument);
    report.close();
    EXPECT_TRUE(report.pages().empty()); // nothing printed, no page
}

// Procedures print their reports on threads of their own.
TEST(ReportFlowTest, AReportPrintsAlikeOnAnotherThread) {
    // Printed on the test thread as the reference to compare against.
    Report here(townListLayout(), at600dpi);
    printTownList(here, townDonations());
    std::vector<Page> there;
    std::thread([&] {
        Report report(townListLayout(), at600dpi);
        printTownList(report, townDonations());
        // The pages are taken out before this thread's report goes out of scope.
        there = report.takePages();
    }).join();

    ASSERT_EQ(there.size(), here.pages().size());
    for (std::size_t p = 0; p < there.size(); ++p) {
        ASSERT_EQ(there[p].items.size(), here.pages()[p].items.size());
        for (std::size_t i = 0; i < there[p].items.size(); ++i) {
            // Texts and device rectangles must match item for item, so nothing in layout or
            // measuring depends on which thread runs the report.
            EXPECT_EQ(there[p].items[i].textUtf8, here.pages()[p].items[i].textUtf8);
            EXPECT_EQ(there[p].items[i].deviceRect, here.pages()[p].items[i].deviceRect);
        }
    }
}

TEST(ReportFlowTest, NestedGroupsBreakFromTheOutermostChangedKey) {
    Layout layout;
    layout.unit = Unit::Millimetre;
    layout.paper = Paper::a4();
    auto band = [](std::string name) {
        return detailBand(name, 5, {stringControl(name + "Text", {0, 0, 50, 5}, name)});
    };
    for (const char* name : {"countyHead", "countyFoot", "townHead", "townFoot", "row"}) {
        layout.bands.push_back(band(name));
    }
    // county is the outer group and town the inner one, in that order.
    layout.groups = {{"county", "countyHead", "countyFoot"}, {"town", "townHead", "townFoot"}};
    Report report(layout, RenderOptions{100});
    report.open();
    // Rows 1 and 2 share A/a1, row 3 changes only the town, and row 4 changes the county while the
    // town stays a2.
    for (auto [county, town] : std::vector<std::pair<const char*, const char*>>{
             {"A", "a1"}, {"A", "a1"}, {"A", "a2"}, {"B", "a2"}}) {
        report.setGroupKey("county", county);
        report.setGroupKey("town", town);
        report.print("row");
    }
    report.close();

    std::vector<std::string> order;
    for (const DrawnItem& item : report.pages().at(0).items) {
        order.push_back(item.band);
    }
    // When the county changes, town's footer and county's footer close in that order, then both
    // headers reopen even though the town key is unchanged. Close ends the groups still open,
    // inner first.
    EXPECT_THAT(order, ElementsAre("countyHead", "townHead", "row", "row", "townFoot", "townHead",
                                   "row", "townFoot", "countyFoot", "countyHead", "townHead", "row",
                                   "townFoot", "countyFoot"));
}

} // namespace
