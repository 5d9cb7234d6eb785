/*
 * Lays out and fills a column report: the layout record's column widths, titles, alignment,
 * pictures and sum flags decide the table, and the rows are printed as detail lines with group and
 * grand totals. columnGeometry scales the list's column widths to millimetres. buildLayout turns
 * that geometry into named header, detail, totals, group-footer and page-footer bands.
 * renderColumnReport fills those bands through setText before each print, keeping running sums as
 * it goes. QXISPISSTANDARD opens the tables, shows a progress window while rendering, and then
 * prints or previews the pages.
 */
#include "reports/view/column_report.h"

#include "reports/view/list_format.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/printer.h"
#include "runtime/report/progress.h"
#include "runtime/report/report.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/organisation_record.h"
#include "services/layouts/table_use.h"
#include "services/preview/report_preview.h"
#include "services/preview/report_progress.h"

#include <algorithm>
#include <stdexcept>

namespace reports {

namespace rr = rt::report;

namespace {

// Millimetre positions on the sheet, since the layout's unit is the millimetre. A landscape sheet
// gets a shorter table area, a higher footer and a longer footer line.
constexpr int tableLeft = 7;
constexpr int tableTop = 49;
constexpr int tableWidthOnPaper = 191;
constexpr int tableHeight = 209;
constexpr int landscapeTableHeight = 150;
constexpr int footerTop = 265;
constexpr int landscapeFooterTop = 205;
constexpr int footerLine = 191;
constexpr int landscapeFooterLine = 255;
constexpr int rowHeight = 4;
// The room inside a column on either side of its text, so that the texts of neighbouring
// columns never meet.
constexpr int cellMargin = 1;
// The column titles: up to two lines between the header's frame lines.
constexpr int titleTop = 34;
constexpr int titleHeight = 7;

// Pads to two digits, so 3 gives "03" and 12 gives "12".
std::string two(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// Control names carry the column's 1-based number: columnName("R:DET", 0) gives "R:DET01". setText
// must use the same prefix and index that addColumns used for the band.
std::string columnName(const char* prefix, int k) {
    return prefix + two(k + 1);
}

// A width in report units: list units times the ratio (hundredths), cut towards zero.
int scaled(std::int64_t listUnits, std::int64_t ratioHundredths) {
    // For example, 40 list units at a ratio of 0.25 (25 hundredths) give 40*25/100 = 10. At a
    // ratio of 0.33 the same 40 give 13, the remainder dropped.
    return static_cast<int>(listUnits * ratioHundredths / 100);
}

std::string dateText(std::int32_t day, const char* picture = "@d06.b") {
    return rt::format(static_cast<long long>(day), picture);
}

rr::Control text(std::string name, rr::Rect rect, std::string value = {}) {
    rr::Control c;
    c.name = std::move(name);
    c.rect = rect;
    c.text = std::move(value);
    c.transparent = true;
    return c;
}

rr::Control line(std::string name, rr::Rect rect) {
    rr::Control c;
    c.name = std::move(name);
    c.kind = rr::ControlKind::Line;
    c.rect = rect;
    return c;
}

rr::Font boldOf(rr::Font font) {
    font.style.weight = 700;
    return font;
}

// What every band needs to place and style the columns, built once per report in
// renderColumnReport.
struct Frame {
    ColumnGeometry geometry;
    rr::Font cellFont;
    rr::Font titleFont;
    rr::Font totalFont;
};

// The table's frame lines of a band: a line at each of `ys` across the table and the
// vertical lines at both ends from `top` to `bottom`.
void addFrame(rr::Band& band, const ColumnGeometry& g, const std::vector<int>& ys, int top,
              int bottom) {
    // Numbers the horizontal lines band.line1, band.line2 and so on, so each control in a band
    // gets its own name.
    int n = 0;
    for (const int y : ys) {
        band.controls.push_back(
            line(band.name + ".line" + std::to_string(++n), {g.start, y, g.tableWidth, 0}));
    }
    band.controls.push_back(line(band.name + ".left", {g.start, top, 0, bottom - top}));
    band.controls.push_back(
        line(band.name + ".right", {g.start + g.tableWidth, top, 0, bottom - top}));
}

// One control per placed column at (left, y), as wide as the column less its margins, `height`
// high; `wrap`: a text wider than that breaks into lines.
void addColumns(rr::Band& band, const Frame& f, const QxispisRecord& layout, const char* prefix,
                int y, const rr::Font& font, bool rightAlways, int height = rowHeight,
                bool wrap = false) {
    for (std::size_t k = 0; k < f.geometry.left.size(); ++k) {
        // The geometry's left edge already lies a margin in from the column's own.
        rr::Control c = text(
            columnName(prefix, static_cast<int>(k)),
            {f.geometry.left[k], y, std::max(1, f.geometry.width[k] - 2 * cellMargin), height});
        c.font = font;
        c.wrap = wrap;
        // Totals pass rightAlways, so sums sit at the right whatever the column's own position.
        // Otherwise only a COLPOZ of "R" aligns right.
        const bool right = rightAlways || rt::clip(layout.COLPOZ[k].view()) == "R";
        c.align = right ? rr::Align::Right : rr::Align::Left;
        band.controls.push_back(std::move(c));
    }
}

// Band names here are the ones renderColumnReport prints by name ("detail", "totals",
// "groupfooter"). The header and footer are page bands and are not printed by name.
rr::Layout buildLayout(const QxispisRecord& layout, const Frame& f, bool landscape) {
    rr::Layout l;
    l.title = "QXLista Report";
    l.unit = rr::Unit::Millimetre;
    l.paper = columnReportPaper(landscape, rr::printerPaper(rr::currentPrinter()));
    l.detailArea = {tableLeft, tableTop, tableWidthOnPaper,
                    landscape ? landscapeTableHeight : tableHeight};
    l.font = f.cellFont;

    const rr::Font plain{"Arial", 8, rr::black, {}};
    // Page header: organisation and document texts above the table, then the column titles boxed
    // by lines at 33, 41 and 44 mm.
    rr::Band header{"header", rr::BandKind::PageHeader, {tableLeft, 5, 0, 45}, false, false, false,
                    {}};
    auto add = [](rr::Band& band, rr::Control c, std::optional<rr::Font> font = std::nullopt,
                  rr::Align align = rr::Align::Left) {
        c.font = std::move(font);
        c.align = align;
        band.controls.push_back(std::move(c));
    };
    add(header, text("QXR:NAZIV", {0, 0, 110, 5}), rr::Font{"Arial", 10, rr::black, {700}});
    add(header, text("QXR:ADRESA", {0, 5, 110, 5}), plain);
    add(header, text("QXR:MJESTO", {0, 10, 110, 5}), plain);
    rr::Control box;
    box.name = "box.dokument";
    box.kind = rr::ControlKind::Box;
    box.rect = {125, 0, 66, 9};
    header.controls.push_back(box);
    add(header, text("QXR:DOKUMENT", {126, 1, 64, 7}), rr::Font{"Arial", 12, rr::black, {700}},
        rr::Align::Center);
    add(header, text("QXR:DOKOPIS", {125, 10, 66, 5}), plain, rr::Align::Center);
    add(header, text("QXR:UVJETI", {0, 17, 191, 5}), plain);
    add(header, text("QXR:NAPOMENA", {0, 22, 191, 5}), plain);
    add(header, text("R:NGRUPA", {0, 27, 191, 5}), rr::Font{"Arial", 9, rr::black, {700}});
    // Titles wrap, so a long title can take both lines of the 7 mm title row.
    addColumns(header, f, layout, "R:ZAG", titleTop, f.titleFont, false, titleHeight, true);
    addFrame(header, f.geometry, {33, 41, 44}, 33, 44);
    l.bands.push_back(std::move(header));

    // One 4 mm row per record, with a line under it. Cell texts wrap inside that height.
    rr::Band detail{"detail", rr::BandKind::Detail, {0, 0, 0, rowHeight}, false, false, false, {}};
    addColumns(detail, f, layout, "R:DET", 0, f.cellFont, false, rowHeight, true);
    addFrame(detail, f.geometry, {rowHeight}, 0, rowHeight);
    l.bands.push_back(std::move(detail));

    // Grand totals and group totals share one shape: a 6 mm band with lines at its top and bottom
    // and right-aligned sums 1 mm down.
    rr::Band totals{"totals", rr::BandKind::Detail, {0, 0, 0, 6}, false, false, false, {}};
    addColumns(totals, f, layout, "R:SUM", 1, f.totalFont, true);
    addFrame(totals, f.geometry, {0, 6}, 0, 6);
    l.bands.push_back(std::move(totals));

    rr::Band group{"groupfooter", rr::BandKind::Detail, {0, 0, 0, 6}, false, false, false, {}};
    addColumns(group, f, layout, "R:SUMG", 1, f.totalFont, true);
    addFrame(group, f.geometry, {0, 6}, 0, 6);
    l.bands.push_back(std::move(group));

    rr::Band footer{"footer",
                    rr::BandKind::PageFooter,
                    {tableLeft, landscape ? landscapeFooterTop : footerTop, 0, 5},
                    false,
                    false,
                    false,
                    {}};
    footer.controls.push_back(
        line("footer.line", {0, 0, landscape ? landscapeFooterLine : footerLine, 0}));
    add(footer, text("DATUMIZMJENE", {0, 1, 50, 4}), plain);
    add(footer, text("DATUMREVIZIJE", {50, 1, 40, 4}), plain);
    add(footer, text("R:VRIJEME", {90, 1, 70, 4}), plain);
    add(footer, text("stranica", {160, 1, 15, 4}, "Stranica:"), plain, rr::Align::Right);
    rr::Control page = text("R:STRANICA", {176, 1, 12, 4});
    // Page-number content lets the report fill this control with each page's number instead of a
    // set text.
    page.content = rr::Content::PageNumber;
    add(footer, std::move(page), plain);
    l.bands.push_back(std::move(footer));
    return l;
}

// An empty face falls back to Arial, and a size of zero or less falls back to 8.
rr::Font layoutFont(const QxispisRecord& layout) {
    rr::Font font;
    const std::string face = layout.FONTTYPE.clipped();
    font.face = face.empty() ? "Arial" : face;
    font.size = layout.FONTSIZE > 0 ? layout.FONTSIZE : 8;
    font.color = rr::Color::fromColorNumber(layout.FONTCOLOR);
    font.style = rr::FontStyle::fromNumber(layout.FONTSTYLE);
    return font;
}

bool summed(const QxispisRecord& layout, std::size_t k) {
    return rt::clip(layout.COLSUM[k].view()) == "1";
}

// Which of the summed columns hold whole numbers only (counts, whose totals print without
// decimals: "19", not "19.00").
std::vector<bool> wholeNumberColumns(const std::vector<ReportRow>& rows,
                                     const QxispisRecord& layout, std::size_t columns) {
    // Columns start as whole. A summed column turns false at the first cell with a nonzero
    // hundredths part: 1.50 rescales to 150, and 150 % 100 = 50. Columns that are not summed stay
    // true but are never shown. With no rows every column stays whole.
    std::vector<bool> whole(columns, true);
    for (std::size_t k = 0; k < columns; ++k) {
        if (!summed(layout, k)) {
            continue;
        }
        for (const ReportRow& row : rows) {
            if (cellNumber(row.cells[k]).rescaled(2).units() % 100 != 0) {
                whole[k] = false;
                break;
            }
        }
    }
    return whole;
}

} // namespace

// Each column's left edge is a running sum of the scaled widths before it, plus cellMargin and
// HORPOMAK. With start 0, ratio 1.00 and widths 20 and 30, left is {1, 21}, width is {20, 30} and
// tableWidth is 50.
ColumnGeometry columnGeometry(const QxispisRecord& layout) {
    ColumnGeometry g;
    g.start = layout.HORPOMAK;
    const std::int64_t ratio = layout.OMJER.rescaled(2).units();
    // At most 30 of the layout's columns are read, whatever COLBROJ says.
    const int count = std::min<int>(layout.COLBROJ, 30);
    int left = cellMargin;
    std::int64_t widths = 0;
    for (int k = 0; k < count; ++k) {
        const std::int32_t listWidth = layout.COLSIRINA[k];
        // Columns past shownColumns get no control, yet their widths still advance `left` and add
        // to the table's width.
        if (k < shownColumns) {
            g.left.push_back(left + g.start);
            g.width.push_back(scaled(listWidth, ratio));
        }
        left += scaled(listWidth, ratio);
        widths += listWidth;
    }
    // Scaling the summed width once, rather than each column, can differ from the sum of the
    // scaled column widths. For example, widths 3 and 3 at ratio 0.50 give 1 + 1 per column but 3
    // for the table.
    g.tableWidth = scaled(widths, ratio);
    return g;
}

std::string printedAtNow() {
    // Builds the "Datum ispisa:" date, a slash and the clock time, from today and the current
    // clock.
    return "Datum ispisa:" + dateText(rt::today(), "@d06.") + "/" +
           rt::format(static_cast<long long>(rt::clock()), "@t4.");
}

// Portrait returns no paper, so the layout keeps its default. A landscape request uses the
// printer's paper: a custom sheet is turned by swapping its measures, and any other size is set to
// landscape orientation.
std::optional<rr::Paper> columnReportPaper(bool landscape, rr::Paper printerPaper) {
    if (!landscape) {
        return std::nullopt;
    }
    if (printerPaper.size == rr::PaperSize::Custom) {
        // A sheet of its own size lies as its measures say: the longer side across.
        rr::SizeMm& sheet = printerPaper.custom;
        // A custom 210 x 297 sheet becomes 297 x 210. One already 297 x 210 is kept as it is.
        if (sheet.width < sheet.height) {
            std::swap(sheet.width, sheet.height);
        }
        return printerPaper;
    }
    printerPaper.orientation = rr::Orientation::Landscape;
    return printerPaper;
}

std::optional<std::vector<rr::Page>>
renderColumnReport(const ColumnReportInput& input, int dotsPerInch,
                   const std::function<bool(std::size_t done)>& step) {
    const QxispisRecord& layout = input.layout;
    Frame f;
    f.geometry = columnGeometry(layout);
    f.cellFont = layoutFont(layout);
    // Titles use bold Arial at the cell size. Totals use the cell face and size in plain black,
    // whatever colour and style the cells have.
    f.titleFont = boldOf(rr::Font{"Arial", f.cellFont.size, rr::black, {}});
    f.totalFont = rr::Font{f.cellFont.face, f.cellFont.size, rr::black, {}};
    // A PAPIR of "A3" chooses the landscape band positions and paper.
    const bool landscape = rt::clip(layout.PAPIR.view()) == "A3";

    rr::Report report(buildLayout(layout, f, landscape), rr::RenderOptions{dotsPerInch});
    const QxipisGroup& h = input.header;
    report.setText("QXR:NAZIV", h.NAZIV.clipped());
    report.setText("QXR:ADRESA", h.ADRESA.clipped());
    report.setText("QXR:MJESTO", h.MJESTO.clipped());
    report.setText("QXR:DOKUMENT", h.DOKUMENT.clipped());
    report.setText("QXR:DOKOPIS", h.DOKOPIS.clipped());
    report.setText("QXR:UVJETI", h.UVJETI.clipped());
    report.setText("QXR:NAPOMENA", h.NAPOMENA.clipped());
    report.setText("DATUMIZMJENE", "Datum keriranja:" + dateText(layout.DATUMIZMJENE));
    report.setText("DATUMREVIZIJE", "Revizija:" + dateText(layout.DATUMREVIZIJE));
    report.setText("R:VRIJEME", input.printedAt);
    // Only the placed columns are filled and summed, not every column in the layout.
    const std::size_t columns = f.geometry.left.size();
    for (std::size_t k = 0; k < columns; ++k) {
        report.setText(columnName("R:ZAG", static_cast<int>(k)), layout.COLNAZIV[k].clipped());
    }

    const std::vector<ReportRow>& rows = *input.rows;
    // Grand and group sums start at zero with two decimals. Summed cells add to both; only the
    // group sums are reset, at each group footer.
    std::vector<rt::Decimal> sums(columns, rt::Decimal::fromUnits(0, 2));
    std::vector<rt::Decimal> groupSums = sums;
    const std::vector<bool> whole = wholeNumberColumns(rows, layout, columns);
    // Columns that are not summed get an empty text, so their totals cells print blank.
    // Whole-number columns use the picture without decimals.
    const auto showSums = [&](const char* prefix, const std::vector<rt::Decimal>& values,
                              const char* picture, const char* wholePicture) {
        for (std::size_t k = 0; k < columns; ++k) {
            report.setText(columnName(prefix, static_cast<int>(k)),
                           summed(layout, k)
                               ? rt::format(values[k], whole[k] ? wholePicture : picture)
                               : std::string());
        }
    };
    // Fills and prints the group footer with the current group's sums, then zeroes them for the
    // next group.
    const auto printGroupFooter = [&] {
        showSums("R:SUMG", groupSums, "@n-15.2b", "@n-15b");
        report.print("groupfooter");
        std::fill(groupSums.begin(), groupSums.end(), rt::Decimal::fromUnits(0, 2));
    };

    const bool groups = !rt::clip(layout.GRUPA.view()).empty();
    const bool newPagePerGroup = rt::clip(layout.GRUPANOVASTR.view()) == "DA";
    // Set before open, so the first page header shows the first row's group. Without groups it
    // stays empty.
    report.setText("R:NGRUPA", groups && !rows.empty() ? rows.front().group : std::string());
    report.open();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The callback gets the count of rows done before row i. Returning false stops rendering,
        // and no pages are returned.
        if (step && !step(i)) {
            return std::nullopt;
        }
        const ReportRow& row = rows[i];
        // A new group starts at any row after the first whose group is non-empty. Rows with an
        // empty group stay in the current group.
        if (groups && i > 0 && !row.group.empty()) {
            printGroupFooter();
            if (newPagePerGroup) {
                report.endPage();
            }
            // Set only after the old group's footer and any page end, so the old group's footer is
            // not labelled with the new name.
            report.setText("R:NGRUPA", row.group);
        }
        for (std::size_t k = 0; k < columns; ++k) {
            report.setText(columnName("R:DET", static_cast<int>(k)),
                           shownCell(row.cells[k], layout.COLPICTURE[k].clipped()));
            if (summed(layout, k)) {
                const rt::Decimal value = cellNumber(row.cells[k]);
                sums[k] = sums[k] + value;
                groupSums[k] = groupSums[k] + value;
            }
        }
        report.print("detail");
    }
    // The last group's footer is printed here, since no later row triggers it; this happens even
    // when there are no rows.
    if (groups) {
        printGroupFooter();
    }
    showSums("R:SUM", sums, "@n-17.2b", "@n-17b");
    report.print("totals");
    report.close();
    return report.takePages();
}

// Opens QXISPIS and KOR for the duration of the call and makes sure the organisation record
// exists. It then renders with a progress window that can cancel, and prints the pages or shows
// them in preview.
void QXISPISSTANDARD(const std::vector<ReportRow>& rows) {
    shell::TableUse layouts(QXISPIS, 1, shell::TableUse::OpenOnly{});
    shell::TableUse organisation(KOR, 1, shell::TableUse::OpenOnly{});
    services::ensureOrganisationRecord();
    // QUICKSCAN is on only while rendering. Each exit path, including the error path, sends off
    // before showing anything else.
    KOR.send("QUICKSCAN=on");
    rr::Progress progress(static_cast<long long>(rows.size()));
    services::ReportProgressWindow window(progress);
    ColumnReportInput input{&rows, QXIPIS, *QXISPIS, printedAtNow()};
    std::optional<std::vector<rr::Page>> pages;
    try {
        // The callback reports progress and passes on window.update(). When that returns false,
        // rendering stops and the function returns without printing.
        pages = renderColumnReport(input, 0, [&](std::size_t done) {
            progress.setDone(static_cast<long long>(done));
            return window.update();
        });
    } catch (const std::logic_error& error) {
        // Without a screen (a run without windows) no page can be drawn.
        window.close();
        KOR.send("QUICKSCAN=off");
        // The message joins a cp1250 prefix with the exception's text.
        rt::ui::message(rt::utf8ToCp1250("Ispis nije moguć: ") + error.what(), "",
                        rt::ui::Icon::Exclamation);
        return;
    }
    window.close();
    KOR.send("QUICKSCAN=off");
    if (!pages) {
        return;
    }
    // A GLO_ODABIRISPISA of 1 sends the pages straight to the current printer. Any other value
    // opens the preview, from which they can be printed.
    if (GLO_ODABIRISPISA == 1) {
        services::printOnCurrentPrinter(*pages, "QXLista Report");
    } else {
        services::previewAndPrint(*pages, "QXLista Report");
    }
}

} // namespace reports
