// The column report: where its columns go for a layout's widths, ratio and shift, what its
// totals and group lines add up to, where its pages break, and its text in a PDF.

#include "reports/view/column_report.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/report/page_renderer.h"
#include "runtime/report/printer.h"

#include <QFontMetricsF>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using reports::ColumnGeometry;
using reports::ReportRow;
using testing::HasSubstr;

// Builds a layout named "Kolona 1", "Kolona 2", and so on. At most 30 widths and names are
// written, while COLBROJ keeps the full count. The ratio string must parse, because the result of
// `Decimal::parse` is dereferenced unchecked.
QxispisRecord layoutOf(std::vector<int> widths, const char* ratio, int shift) {
    QxispisRecord l{};
    l.COLBROJ = static_cast<std::uint8_t>(widths.size());
    for (std::size_t k = 0; k < widths.size() && k < 30; ++k) {
        l.COLSIRINA[k] = widths[k];
        l.COLNAZIV[k] = "Kolona " + std::to_string(k + 1);
    }
    l.OMJER = *rt::Decimal::parse(ratio);
    l.HORPOMAK = shift;
    return l;
}

// Holds the expected results for one layout: each column's left edge and width, and the summed
// table width.
struct GeometryCase {
    std::vector<int> widths;
    const char* ratio;
    int shift;
    std::vector<int> left;
    std::vector<int> width;
    int tableWidth;
};

// Take the first case, with ratio 0.8 and shift 5. The widths become 32, 48 and 24, and the table
// is 104 wide. The left edges start at 5+1=6, then 6+32=38 and 38+48=86. With shift -2 the first
// column starts at -1 and the next at -1+26=25.
TEST(ColumnGeometry, ColumnsFollowWidthsRatioAndShift) {
    const std::vector<GeometryCase> cases = {
        {{40, 60, 30}, "0.80", 5, {6, 38, 86}, {32, 48, 24}, 104},
        {{22, 22}, "1.00", 0, {1, 23}, {22, 22}, 44},
        // Each step is cut on its own: 0.8 x 33 = 26.4 gives 26 twice, the sum 52.8 gives 52.
        {{33, 33}, "0.80", -2, {-1, 25}, {26, 26}, 52},
    };
    for (const auto& c : cases) {
        const ColumnGeometry g = reports::columnGeometry(layoutOf(c.widths, c.ratio, c.shift));
        EXPECT_EQ(g.left, c.left);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.tableWidth, c.tableWidth);
        EXPECT_EQ(g.start, c.shift);
    }
}

// Twenty-five columns of 10 at ratio 1.00 give only 20 left edges, but the table width 250 counts
// all 25.
TEST(ColumnGeometry, AtMostTwentyColumnsArePlacedButAllAreMeasured) {
    const ColumnGeometry g = reports::columnGeometry(layoutOf(std::vector<int>(25, 10), "1.00", 0));
    EXPECT_EQ(g.left.size(), 20u);
    EXPECT_EQ(g.tableWidth, 250);
}

// Cell 0 of each row holds a running number from 1. The given texts start at cell 1, so row k's
// texts line up with layout column k+1.
std::vector<ReportRow> rowsOf(const std::vector<std::vector<std::string>>& cells) {
    std::vector<ReportRow> rows;
    int n = 0;
    for (const auto& line : cells) {
        ReportRow& r = rows.emplace_back();
        r.cells[0] = std::to_string(++n);
        for (std::size_t k = 0; k < line.size(); ++k) {
            r.cells[k + 1] = line[k];
        }
    }
    return rows;
}

// The header's texts are stored in CP1250, as the report reads them. A run that gives no pages
// fails the expectation and returns an empty list, so callers fail on the page count instead of
// crashing.
std::vector<rt::report::Page> render(const std::vector<ReportRow>& rows,
                                     const QxispisRecord& layout) {
    QxipisGroup header{};
    header.NAZIV = rt::utf8ToCp1250("Društvo Crvenog križa");
    header.DOKUMENT = rt::utf8ToCp1250("Županije");
    header.DOKOPIS = "Ispis";
    reports::ColumnReportInput input{&rows, header, layout, "Datum ispisa: 1.01.2026/10.00.00"};
    auto pages = reports::renderColumnReport(input, 72);
    EXPECT_TRUE(pages.has_value());
    return pages ? std::move(*pages) : std::vector<rt::report::Page>{};
}

// Texts of a control on a page, in print order, without the blanks around them.
std::vector<std::string> texts(const rt::report::Page& page, const std::string& control) {
    std::vector<std::string> out;
    for (const auto& item : page.items) {
        if (item.kind == rt::report::ItemKind::Text && item.control == control) {
            // Only leading blanks are dropped. An all-blank text still gives an empty entry, so
            // the count of entries matches the count of items.
            const auto from = item.textUtf8.find_first_not_of(' ');
            out.push_back(from == std::string::npos ? std::string() : item.textUtf8.substr(from));
        }
    }
    return out;
}

// Returns the page's first item of that control, of any kind, in drawing order, or nullptr when
// the control is not there.
const rt::report::DrawnItem* first(const rt::report::Page& page, const std::string& control) {
    for (const auto& item : page.items) {
        if (item.control == control) {
            return &item;
        }
    }
    return nullptr;
}

TEST(ColumnReport, CellsAndTitlesStandAtTheirColumns) {
    QxispisRecord layout = layoutOf({40, 60, 30}, "0.80", 5);
    // "R" in the second column's position right-aligns both its cells and its title; the other
    // columns stay left-aligned.
    layout.COLPOZ[1] = "R";
    const auto pages = render(rowsOf({{"  Zagreb", "  12"}}), layout);
    ASSERT_EQ(pages.size(), 1u);
    // The table lies 7 mm in from the paper's edge; a text keeps 1 mm from its column's edges.
    const std::vector<std::pair<std::string, rt::report::Rect>> expected = {
        {"R:DET01", {13, 0, 30, 4}}, {"R:DET02", {45, 0, 46, 4}}, {"R:DET03", {93, 0, 22, 4}}};
    // Each cell's x is its column's left edge plus 7, and its width is the column's width less 2.
    // For the second column that gives 38+7=45 and 48-2=46. The frame starts at 5+7=12 and spans
    // the full table width of 104.
    for (const auto& [name, rect] : expected) {
        const auto* item = first(pages[0], name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->rect.x, rect.x) << name;
        EXPECT_EQ(item->rect.width, rect.width) << name;
    }
    EXPECT_EQ(first(pages[0], "R:DET02")->align, rt::report::Align::Right);
    EXPECT_EQ(first(pages[0], "R:DET01")->align, rt::report::Align::Left);
    EXPECT_EQ(first(pages[0], "R:ZAG02")->rect.x, 45);
    EXPECT_EQ(first(pages[0], "R:ZAG02")->align, rt::report::Align::Right);
    EXPECT_EQ(first(pages[0], "R:DET04"), nullptr); // past the layout's three columns
    const auto* frame = first(pages[0], "detail.line1");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect.x, 12);
    EXPECT_EQ(frame->rect.width, 104);
    EXPECT_EQ(texts(pages[0], "QXR:DOKUMENT"), std::vector<std::string>{"Županije"});
}

TEST(ColumnReport, ATitleWiderThanItsColumnBreaksIntoLinesWithinTheHeader) {
    // At ratio 0.40 each column is 16 mm wide. That is too narrow for "Za broj davanja", which
    // must wrap into two lines, while "Primio" fits on one.
    QxispisRecord layout = layoutOf({40, 40}, "0.40", 0);
    layout.COLNAZIV[0] = "Za broj davanja";
    layout.COLNAZIV[1] = "Primio";
    const auto pages = render(rowsOf({{"  Zagreb"}}), layout);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(texts(pages[0], "R:ZAG01"), (std::vector<std::string>{"Za broj", "davanja"}));
    EXPECT_EQ(texts(pages[0], "R:ZAG02"), std::vector<std::string>{"Primio"});
    const rt::report::DrawnItem* next = first(pages[0], "R:ZAG02");
    ASSERT_NE(next, nullptr);
    for (const auto& item : pages[0].items) {
        if (item.control != "R:ZAG01") {
            continue;
        }
        // Within the column, its margin short of the next one, and between the frame lines
        // of the header (33 and 41 mm from the header's top at 5 mm).
        const QFont font = rt::report::qtFont(
            {item.fontFace, item.fontSize, item.color, item.fontStyle}, item.dotsPerInch);
        const double ink =
            QFontMetricsF(font).horizontalAdvance(QString::fromStdString(item.textUtf8));
        // The text's ink is measured with Qt's font metrics at the item's own dots per inch. It
        // must end within the item's device rectangle.
        EXPECT_LE(item.deviceRect.x + ink, item.deviceRect.x + item.deviceRect.width);
        EXPECT_LT(item.rect.x + item.rect.width, next->rect.x);
        EXPECT_GE(item.rect.y, 5 + 33);
        EXPECT_LE(item.rect.y + item.rect.height, 5 + 41);
    }
}

TEST(ColumnReport, SummedColumnsTotalWhatConvertsAndZeroPrintsNothing) {
    QxispisRecord layout = layoutOf({20, 20, 20, 20}, "1.00", 0);
    layout.COLSUM[1] = "1";
    layout.COLSUM[2] = "1";
    layout.COLSUM[3] = "1";
    // Column 2 adds 1.50+2 = 3.50, and the "x" that does not convert is left out. Column 3 totals
    // 0, so it prints nothing. Column 4 keeps only -1, a whole number, printed without decimals.
    // The running-number column has no COLSUM and gives no total.
    const auto pages =
        render(rowsOf({{"  1.50", "  0", "a"}, {"  2", "  0", "b"}, {"x", "", "-1"}}), layout);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(texts(pages[0], "R:SUM02"), std::vector<std::string>{"3.50"});
    EXPECT_TRUE(texts(pages[0], "R:SUM03").empty() || texts(pages[0], "R:SUM03")[0].empty());
    EXPECT_EQ(texts(pages[0], "R:SUM04"), std::vector<std::string>{"-1"}); // whole: a count
    EXPECT_TRUE(texts(pages[0], "R:SUM01").empty() || texts(pages[0], "R:SUM01")[0].empty());
}

TEST(ColumnReport, GroupsEndWithTheirTotalsAndStartNewPages) {
    QxispisRecord layout = layoutOf({20, 20}, "1.00", 0);
    layout.COLSUM[1] = "1";
    layout.GRUPA = "1";
    layout.GRUPANOVASTR = "DA";
    // Rows 2 and 3 name no group, so they stay in "Prva" (1+2+3 = 6). "Druga" begins at row 4 on a
    // new page (10+20 = 30). The grand total of 36 is printed only after the last group.
    auto rows = rowsOf({{"1"}, {"2"}, {"3"}, {"10"}, {"20"}});
    rows[0].group = "Prva";
    rows[3].group = "Druga";
    const auto pages = render(rows, layout);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(texts(pages[0], "R:NGRUPA"), std::vector<std::string>{"Prva"});
    EXPECT_EQ(texts(pages[1], "R:NGRUPA"), std::vector<std::string>{"Druga"});
    EXPECT_EQ(texts(pages[0], "R:DET01"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(texts(pages[0], "R:SUMG02"), std::vector<std::string>{"6"});
    EXPECT_EQ(texts(pages[1], "R:SUMG02"), std::vector<std::string>{"30"});
    EXPECT_EQ(texts(pages[1], "R:SUM02"), std::vector<std::string>{"36"});
    EXPECT_TRUE(texts(pages[0], "R:SUM02").empty());
}

TEST(ColumnReport, GroupModeWithoutNamesIsOneGroup) {
    QxispisRecord layout = layoutOf({20, 20}, "1.00", 0);
    layout.COLSUM[1] = "1";
    // With group mode on but no row naming a group, all the rows form one group. Its line, 1+2 =
    // 3, equals the grand total.
    layout.GRUPA = "x";
    const auto pages = render(rowsOf({{"1"}, {"2"}}), layout);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(texts(pages[0], "R:SUMG02"), std::vector<std::string>{"3"});
    EXPECT_EQ(texts(pages[0], "R:SUM02"), std::vector<std::string>{"3"});
}

TEST(ColumnReport, LongListsBreakIntoPagesAndA3TurnsTheSheet) {
    std::vector<std::vector<std::string>> cells(120, {"a"});
    const QxispisRecord portrait = layoutOf({20, 20}, "1.00", 0);
    const auto tall = render(rowsOf(cells), portrait);
    // 209 mm of table take 52 rows of 4 mm; the totals line follows the last row.
    ASSERT_EQ(tall.size(), 3u);
    EXPECT_EQ(texts(tall[0], "R:DET01").size(), 52u);
    EXPECT_EQ(texts(tall[2], "R:STRANICA"), std::vector<std::string>{"3"});
    EXPECT_DOUBLE_EQ(tall[0].geometry.sizeMm.width, 210);

    QxispisRecord wide = portrait;
    wide.PAPIR = "A3";
    const auto landscape = render(rowsOf(cells), wide);
    EXPECT_DOUBLE_EQ(landscape[0].geometry.sizeMm.width, 297);
    // With A3 the sheet turns to landscape and holds 37 rows a page. 37×3 = 111 leaves 9 rows for
    // a fourth page.
    EXPECT_EQ(texts(landscape[0], "R:DET01").size(), 37u); // 150 mm of table
    EXPECT_EQ(landscape.size(), 4u);
    EXPECT_EQ(first(landscape[0], "R:VRIJEME")->rect.y, 206);
}

TEST(ColumnReport, ThePaperIsThePrintersOwnAndA3TurnsIt) {
    namespace rr = rt::report;
    const rr::Paper letter{rr::PaperSize::Letter, rr::Orientation::Portrait, {}};
    const rr::Paper customSheet = rr::Paper::customMm(240, 280);
    // Without A3 the answer is nullopt, and the printer's own paper stays. With A3 the paper turns
    // to landscape, and a custom 240×280 sheet becomes 280×240.
    EXPECT_EQ(reports::columnReportPaper(false, letter), std::nullopt);
    EXPECT_EQ(reports::columnReportPaper(false, customSheet), std::nullopt);
    EXPECT_EQ(reports::columnReportPaper(true, letter),
              (rr::Paper{rr::PaperSize::Letter, rr::Orientation::Landscape, {}}));
    const auto turned = reports::columnReportPaper(true, customSheet);
    ASSERT_TRUE(turned.has_value());
    EXPECT_DOUBLE_EQ(rr::paperSizeMm(*turned).width, 280);
    EXPECT_DOUBLE_EQ(rr::paperSizeMm(*turned).height, 240);
}

TEST(ColumnReport, CancelledRunGivesNoPages) {
    const QxispisRecord layout = layoutOf({20}, "1.00", 0);
    const auto rows = rowsOf({{"a"}, {"b"}, {"c"}});
    reports::ColumnReportInput input{&rows, QxipisGroup{}, layout, ""};
    const auto pages =
        reports::renderColumnReport(input, 72, [](std::size_t done) { return done < 2; });
    EXPECT_FALSE(pages.has_value());
}

TEST(ColumnReport, PdfHoldsHeaderCellsTotalsAndFooter) {
    QxispisRecord layout = layoutOf({30, 60, 30}, "0.80", 0);
    layout.COLSUM[2] = "1";
    layout.DATUMIZMJENE = rt::dayNumberOf(2025, 3, 1);
    layout.DATUMREVIZIJE = rt::dayNumberOf(2026, 1, 15);
    const auto pages = render(
        rowsOf({{rt::utf8ToCp1250("  Čakovec"), "  7"}, {rt::utf8ToCp1250("  Đakovo"), "  5"}}),
        layout);
    QTemporaryDir folder;
    const std::string pdf = folder.filePath("lista.pdf").toStdString();
    // The pages print to a PDF file in a temporary folder, and the external pdftotext reads it
    // back within 60 s. The expected "12" is the summed column's 7+5. The two layout dates come
    // out as dd.mm.yyyy.
    ASSERT_TRUE(rt::report::printPages(pages, rt::report::printerNamed("Pdf Printer", pdf)));
    QProcess reader;
    reader.start("pdftotext", {QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(reader.waitForFinished(60000));
    const std::string text = reader.readAllStandardOutput().toStdString();
    for (const char* expected : {"Društvo Crvenog križa", "Županije", "Kolona 2", "Čakovec",
                                 "Đakovo", "12", "Stranica:", "Datum keriranja:01.03.2025",
                                 "Revizija:15.01.2026", "Datum ispisa: 1.01.2026/10.00.00"}) {
        EXPECT_THAT(text, HasSubstr(expected));
    }
}

} // namespace
