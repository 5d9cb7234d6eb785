// Every shipped list layout printed with a row of typical values, read from the drawn page:
// each column's title and value stand whole within the column (a long title on two lines),
// no text of a column touches the text of its neighbour, and the table lies on the paper.
// A value longer than its column ends with "…" inside it, counts total as whole numbers, and
// dates print with two-digit days and nothing where there is none.
// With VOMAR_PAGE_PICTURES naming a folder the pages are kept there, to look at.

#include "reports/lists/list_layouts.h"
#include "reports/view/column_report.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "runtime/report/page_renderer.h"
#include "tests/support/typical_rows.h"

#include <QFontMetricsF>
#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace {

namespace rr = rt::report;

// The least room between the texts of neighbouring columns, in millimetres.
constexpr double leastGapMm = 1.0;
constexpr int dotsPerInch = 300;

struct Span {
    double left = 0;
    double right = 0;
};

// Where the letters of a drawn text lie across the page, in dots.
Span inkOf(const rr::DrawnItem& item) {
    const QFont font = rr::qtFont(
        rr::Font{item.fontFace, item.fontSize, item.color, item.fontStyle}, item.dotsPerInch);
    const double width =
        QFontMetricsF(font).horizontalAdvance(QString::fromStdString(item.textUtf8));
    const rr::DeviceRect& box = item.deviceRect;
    switch (item.align) {
    case rr::Align::Right:
        return {box.x + box.width - item.alignOffsetDots - width,
                box.x + box.width - item.alignOffsetDots};
    case rr::Align::Center:
        return {box.x + (box.width - width) / 2 + item.alignOffsetDots,
                box.x + (box.width + width) / 2 + item.alignOffsetDots};
    case rr::Align::Left:
        break;
    }
    return {box.x + item.alignOffsetDots, box.x + item.alignOffsetDots + width};
}

std::string withoutBlanks(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

// What is wrong with the texts of the controls `prefix`01, `prefix`02, ... drawn on `page`:
// a text cut by its box, a title not shown whole, two neighbours too close.
std::vector<std::string> faultsOfRow(const rr::Page& page, const std::string& prefix,
                                     const std::vector<std::string>& expected) {
    std::vector<std::string> faults;
    std::map<int, Span> columns;
    std::map<int, std::string> shown;
    for (const rr::DrawnItem& item : page.items) {
        if (item.kind != rr::ItemKind::Text || !item.control.starts_with(prefix) ||
            item.textUtf8.find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        const int k = std::stoi(item.control.substr(prefix.size()));
        const Span ink = inkOf(item);
        const rr::DeviceRect& box = item.deviceRect;
        if (ink.left < box.x - 0.5 || ink.right > box.x + box.width + 0.5) {
            faults.push_back(item.control + " \"" + item.textUtf8 + "\" is cut by its box");
        }
        const auto found = columns.find(k);
        if (found == columns.end()) {
            columns[k] = ink;
        } else {
            found->second = {std::min(found->second.left, ink.left),
                             std::max(found->second.right, ink.right)};
        }
        shown[k] += item.textUtf8;
    }
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        if (withoutBlanks(shown[number]) != withoutBlanks(expected[k])) {
            faults.push_back(prefix + std::to_string(number) + " shows \"" + shown[number] +
                             "\" for \"" + expected[k] + "\"");
        }
    }
    const double leastGap = leastGapMm / 25.4 * dotsPerInch;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        const auto next = std::next(it);
        if (next != columns.end() && next->first == it->first + 1 &&
            next->second.left - it->second.right < leastGap) {
            faults.push_back(
                prefix + std::to_string(it->first) + " \"" + shown[it->first] + "\" and \"" +
                shown[next->first] + "\" are " +
                std::to_string((next->second.left - it->second.right) * 25.4 / dotsPerInch) +
                " mm apart");
        }
    }
    return faults;
}

TEST(PrintedLayouts, EveryShippedLayoutPrintsItsTitlesAndTypicalValuesWholeAndApart) {
    std::vector<std::string> faults;
    for (const reports::ShippedLayout& layout : reports::listLayouts()) {
        const QxispisRecord record = reports::shippedLayoutRecord(layout);
        const auto cells = testsupport::typicalRow(layout);
        std::vector<reports::ReportRow> rows(1);
        std::vector<std::string> values;
        std::vector<std::string> titles;
        for (std::size_t k = 0; k < cells.size() && k < rows[0].cells.size(); ++k) {
            rows[0].cells[k] = cells[k];
            const std::string picture = record.COLPICTURE[k].clipped();
            values.push_back(
                rt::cp1250ToUtf8(picture.empty() ? cells[k] : rt::format(cells[k], picture)));
            titles.push_back(std::string(layout.columns[k].title));
        }
        reports::ColumnReportInput input{&rows, {}, record, "Datum ispisa: 28.12.2026/10.00.00"};
        const auto pages = reports::renderColumnReport(input, dotsPerInch);
        ASSERT_TRUE(pages && !pages->empty()) << layout.key;
        const rr::Page& page = pages->front();
        if (const char* folder = std::getenv("VOMAR_PAGE_PICTURES")) {
            rr::pageImage(page, 150).save(QString::fromStdString(std::string(folder) + "/" +
                                                                 std::string(layout.key) + ".png"));
        }
        for (const auto& [prefix, expected] :
             {std::pair{"R:ZAG", titles}, std::pair{"R:DET", values}}) {
            for (const auto& fault : faultsOfRow(page, prefix, expected)) {
                faults.push_back(std::string(layout.key) + ": " + fault);
            }
        }
        // The table's right edge on the paper.
        for (const rr::DrawnItem& item : page.items) {
            if (item.control == "detail.right" && item.deviceRect.x > page.geometry.widthDots) {
                faults.push_back(std::string(layout.key) + ": the table runs off the paper");
            }
        }
    }
    std::string all;
    for (const auto& fault : faults) {
        all += fault + "\n";
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

// The texts drawn by the control `name` on the page, in the order of the rows; blank ones left
// out.
std::vector<std::string> drawnTexts(const rr::Page& page, const std::string& name) {
    std::vector<std::string> texts;
    for (const rr::DrawnItem& item : page.items) {
        if (item.kind == rr::ItemKind::Text && item.control == name &&
            item.textUtf8.find_first_not_of(' ') != std::string::npos) {
            texts.push_back(item.textUtf8);
        }
    }
    return texts;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The donors by place of residence ("Davatelji po mjestu stanovanja"): an address longer than its
// column, the donations of two donors and their total, and birth dates under a picture of one-digit
// days, one of them none.
TEST(PrintedLayouts, AnOverLongValueEndsWithAnEllipsisCountsTotalWholeAndDatesHaveTwoDigitDays) {
    const reports::ShippedLayout* layout = nullptr;
    for (const reports::ShippedLayout& shipped : reports::listLayouts()) {
        if (shipped.key == "Solvara_DAV_PREB") {
            layout = &shipped;
        }
    }
    ASSERT_NE(layout, nullptr);
    QxispisRecord record = reports::shippedLayoutRecord(*layout);
    const auto column = [&](std::string_view title) {
        for (std::size_t k = 0; k < layout->columns.size(); ++k) {
            if (layout->columns[k].title == title) {
                return k;
            }
        }
        ADD_FAILURE() << "no column " << title;
        return std::size_t{0};
    };
    const std::size_t address = column("Adresa");
    const std::size_t born = column("Datum rođenja");
    const std::size_t donations = column("Broj davanja");
    record.COLPICTURE[born] = "@d6.";
    const std::string longAddress = "Ulica kralja Petra Krešimira IV. 12, 35214 Donji Andrijevci";

    std::vector<reports::ReportRow> rows(2);
    const auto cells = testsupport::typicalRow(*layout);
    for (auto& row : rows) {
        std::copy(cells.begin(), cells.end(), row.cells.begin());
    }
    rows[0].cells[address] = rt::utf8ToCp1250(longAddress);
    rows[0].cells[born] = "  " + std::to_string(rt::date(7, 2, 1990));
    rows[0].cells[donations] = "  12";
    rows[1].cells[born] = "  0";
    rows[1].cells[donations] = "  7";

    reports::ColumnReportInput input{&rows, {}, record, "Datum ispisa: 28.12.2026/10.00.00"};
    const auto pages = reports::renderColumnReport(input, dotsPerInch);
    ASSERT_TRUE(pages && !pages->empty());
    const rr::Page& page = pages->front();
    if (const char* folder = std::getenv("VOMAR_PAGE_PICTURES")) {
        rr::pageImage(page, 150).save(
            QString::fromStdString(std::string(folder) + "/Solvara_DAV_PREB-dugi.png"));
    }
    const auto name = [](const char* prefix, std::size_t k) {
        return prefix + std::string(k < 9 ? "0" : "") + std::to_string(k + 1);
    };

    const auto addresses = drawnTexts(page, name("R:DET", address));
    ASSERT_EQ(addresses.size(), 2u);
    const std::string ellipsis = "…";
    ASSERT_TRUE(addresses[0].ends_with(ellipsis)) << addresses[0];
    const std::string shownPart = addresses[0].substr(0, addresses[0].size() - ellipsis.size());
    EXPECT_FALSE(shownPart.empty());
    EXPECT_TRUE(longAddress.starts_with(trimmed(shownPart))) << addresses[0];
    EXPECT_EQ(faultsOfRow(page, "R:DET", {}), std::vector<std::string>{}); // none cut by its box

    EXPECT_EQ(drawnTexts(page, name("R:DET", born)),
              (std::vector<std::string>{"02.07.1990"})); // the second donor's none: nothing
    std::vector<std::string> totals;
    for (const std::string& text : drawnTexts(page, name("R:SUM", donations))) {
        totals.push_back(trimmed(text));
    }
    EXPECT_EQ(totals, std::vector<std::string>{"19"});
}

} // namespace
